# Sourced after wine-env.sh: a Wine prefix for running the program by hand,
# in which ".doc" files open through winebrowser, that is in the desktop's
# own office suite (xdg-open).
# The screen's pixels per inch as a user sets them: run_prefix_dpi 144
run_prefix_dpi() {
  local reg="$WINEPREFIX/dpi.reg" value
  value=$(printf '%08x' "$1")
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%s\n\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\n"LogPixels"=dword:%s\n' "$value" "$value" >"$reg"
  "${kav_wine[@]}" regedit /S "$reg" </dev/null >/dev/null 2>&1
}

prepare_run_prefix() {
  local marker="$WINEPREFIX/.doc-association"
  bash "$(dirname "${BASH_SOURCE[0]}")/wine-services.sh" ensure "$KAV_BUILD_DIR"
  # Debian's Wine looks for its own fonts (Marlett, which draws the title
  # bar's buttons, and the MS Sans Serif bitmaps) beside the system's, not
  # where fonts-wine puts them; they go where Windows keeps its fonts, in
  # time for the program, which loads them as it starts.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -f "$fonts/marlett.ttf" ] && [ -d /usr/share/wine/fonts ]; then
    cp /usr/share/wine/fonts/* "$fonts/"
  fi
  [ -f "$marker" ] && return 0
  local reg="$WINEPREFIX/doc-association.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CLASSES_ROOT\.doc]
@="Kavertin.Document"

[HKEY_CLASSES_ROOT\Kavertin.Document\shell\open\command]
@="winebrowser \"%1\""
REG
  "${kav_wine[@]}" regedit /S "$reg" </dev/null >/dev/null 2>&1
  touch "$marker"
}
