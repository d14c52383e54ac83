# Sourced: starts a virtual X screen of the given size for this shell and
# sets DISPLAY; stop_xvfb ends it. Usage: start_xvfb 1024x768
# The display number comes back through a fifo in a folder of our own, so
# that no other process can put its own file in the fifo's place.
start_xvfb() {
  local folder
  folder=$(mktemp -d) || return 1
  mkfifo "$folder/display" || { rm -rf "$folder"; return 1; }
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$folder/display" 2>/dev/null &
  kav_xvfb_pid=$!
  if ! read -r kav_display <"$folder/display"; then
    rm -rf "$folder"
    echo "xvfb: the virtual screen did not start" >&2
    return 1
  fi
  rm -rf "$folder"
  export DISPLAY=":$kav_display"
}

stop_xvfb() {
  [ -z "${kav_xvfb_pid:-}" ] || kill "$kav_xvfb_pid" 2>/dev/null || true
  kav_xvfb_pid=""
}
