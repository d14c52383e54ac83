#!/usr/bin/env bash
# Adds the program to a Linux desktop's menu, or takes it off again:
#   desktop-entry.sh install|remove
# The entry starts tools/run.sh, so the program runs as the run command runs
# it; its icon is the program's own, taken out of the program file.
# Honours XDG_DATA_HOME, as desktops do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/desktop-entry.sh install|remove
  adds the program to this desktop's menu, with its icon, or takes it off"
. "$root/tools/lib/usage.sh"
. "$root/tools/lib/python.sh"
kav_help "$@"
[ $# -eq 1 ] || kav_wrong_usage "install or remove is needed"
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
entry="$data_home/applications/kavertin.desktop"
icon="$data_home/icons/hicolor/32x32/apps/kavertin.png"

# A desktop entry's Exec argument: quoted, with its reserved characters
# escaped, and "%" doubled as field codes demand.
exec_quoted() {
  local text=$1
  text=${text//\\/\\\\\\\\}
  text=${text//\"/\\\\\"}
  text=${text//\`/\\\\\`}
  text=${text//\$/\\\\\$}
  text=${text//%/%%}
  printf '"%s"' "$text"
}

install_entry() {
  . "$root/tools/lib/build.sh"
  kav_setup
  build_product
  mkdir -p "$(dirname "$entry")" "$(dirname "$icon")"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  wrestool -x --type=14 --name=MAINICON "$kav_product" >"$work/icon.ico"
  convert "$work/icon.ico" "png:$work/icon.png"
  local name
  name=$(kav_python -m kavertin.button_captions "$root/resources/nalog.dfm.in" --form-caption)
  cat >"$work/kavertin.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=Kavertin
Name[ru]=$name
Comment=The handbook's eight reference documents
Comment[ru]=Восемь справочных документов к справочнику
Exec=$(exec_quoted "$root/tools/run.sh")
Icon=$icon
Terminal=false
Categories=Office;Finance;
ENTRY
  desktop-file-validate "$work/kavertin.desktop"
  mv "$work/icon.png" "$icon"
  mv "$work/kavertin.desktop" "$entry"
  echo "desktop entry: $entry"
}

remove_entry() {
  rm -f "$entry" "$icon"
  echo "desktop entry removed"
}

case "${1:-}" in
  install) install_entry ;;
  remove) remove_entry ;;
  *) kav_wrong_usage "unknown argument: $1" ;;
esac
