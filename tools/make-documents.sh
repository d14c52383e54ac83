#!/usr/bin/env bash
# Turns the Markdown sources in resources/documents/source into the Word
# 97-2003 files that the program embeds, named after the buttons' captions
# (resources/documents/*.doc). prepare.py makes the tables that come from the
# data and ties what must not break; pandoc makes OpenDocument text;
# LibreOffice (tools/lib/kavertin/documents/finish.py) gives it pages, footer,
# typeface, language, hyphenation, tables and contents, and saves it as .doc;
# proof.py then reads each file back as it is laid out and fails on a word
# cut without a hyphen, a contents entry with the wrong page, a column
# narrower than its longest word, hyphenation switched off, a form split
# across pages, a hyphenated heading, a hole at a page's foot, a group row
# alone at a foot, more than two hyphenated lines in a row, two tables with
# no text between them, or an amount not right-aligned. Building the
# program needs none of this: the .doc files are committed.
#   tools/make-documents.sh            all eight
#   tools/make-documents.sh --inspect  proofs the committed files
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/make-documents.sh [--inspect]
  makes the eight .doc files from resources/documents/source, and proofs them;
  --inspect proofs the committed files only"
. "$root/tools/lib/usage.sh"
kav_help "$@"
case "$*" in
  '' | --inspect) ;;
  *) kav_wrong_usage "unknown arguments: $*" ;;
esac
source_dir="$root/resources/documents/source"
out_dir="$root/resources/documents"

. "$root/tools/lib/install.sh"
. "$root/tools/lib/python.sh"
kav_install make-documents pandoc libreoffice-writer-nogui python3-uno python3-olefile \
  python3-fonttools hyphen-ru fonts-liberation2 poppler-utils antiword catdoc

if [ "${1:-}" = --inspect ]; then
  kav_python -m kavertin.documents.make --proof "$out_dir"/*.doc
  exit
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Entry n's source is source/0n-*.md; its file is named after Button n, whose
# caption the window description holds.
listed=$(kav_python -m kavertin.button_captions "$root/resources/nalog.dfm.in")
mapfile -t captions <<<"$listed"
: >"$work/names"
for n in 1 2 3 4 5 6 7 8; do
  source=$(echo "$source_dir"/0"$n"-*.md)
  [ -f "$source" ] || { echo "make-documents: no source for entry $n" >&2; exit 1; }
  caption=${captions[n - 1]}
  stem=$(basename "$source" .md)
  # Tables made from the data, blanks escaped, unbreakable spaces tied.
  kav_python -m kavertin.documents.prepare "$source" "$work/$stem.md"
  pandoc --from markdown --to odt --metadata lang=ru-RU --metadata toc-title=Содержание \
    --output "$work/$stem.odt" "$work/$stem.md"
  printf '%s\t%s\n' "$stem" "$caption.doc" >>"$work/names"
done
# Repeatable ids (LibreOffice's own bookmarks) from its random source.
SAL_RAND_REPEATABLE=1 kav_python -m kavertin.documents.make "$work" "$out_dir" "$work/names"
/usr/bin/python3 "$root/tools/check-documents.py" --captions "$root/resources/nalog.dfm.in" "$out_dir"
kav_python "$root/tests/documents/readers_agree.py" "$out_dir"
