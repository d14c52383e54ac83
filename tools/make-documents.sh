#!/usr/bin/env bash
# Turns the HTML sources in resources/documents/source into the Word 97-2003
# files that the program embeds (resources/documents/*.doc). Needs LibreOffice;
# building the program does not, since the .doc files are committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_dir="$root/resources/documents/source"
out_dir="$root/resources/documents"

if ! command -v soffice >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get install -y -q --no-install-recommends libreoffice-writer-nogui
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
style=$(cat "$source_dir/style.css")
for html in "$source_dir"/*.html; do
  name=$(basename "$html")
  # The writer's HTML import reads inline styles only, and table borders
  # only from the table's attributes.
  awk -v style="$style" '
    /<link rel="stylesheet"/ { print "<style>" style "</style>"; next }
    { gsub(/<table>/, "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"); print }
  ' "$html" > "$work/$name"
done

HOME="$work" soffice --headless --infilter="HTML (StarWriter)" \
  --convert-to 'doc:MS Word 97' --outdir "$out_dir" "$work"/*.html >/dev/null
ls -l "$out_dir"/*.doc
