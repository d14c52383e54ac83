#!/usr/bin/env bash
# The desktop menu entry: valid, with the program's own icon; launched as a
# desktop launches it, it starts the program; removed, it is gone.
# Argument: BUILD_DIR. Runs on the tests' virtual screen, in the run
# command's own prefix, whose services it stops at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
KAV_PREFIX="$build/run-prefix" . "$root/tools/lib/wine-env.sh" "$build"

work=$(mktemp -d)
launched_pid=""
cleanup() {
  [ -z "$launched_pid" ] || kill "$launched_pid" 2>/dev/null || true
  "${kav_wineserver[@]}" -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

export XDG_DATA_HOME="$work/share"
"$root/tools/desktop-entry.sh" install >/dev/null
entry="$XDG_DATA_HOME/applications/kavertin.desktop"
[ -f "$entry" ] || fail "no entry at $entry"
desktop-file-validate "$entry" || fail "the entry is not valid"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 32x32" ] || fail "the icon is not a 32 x 32 PNG"
# The same pixels as the icon that the program carries.
differing=$(compare -metric AE "$icon" "ico:$build/resources/program.ico" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the icon differs from the program's in $differing pixels"

# The window's X name is its caption, "Тарвеника".
# A window that goes away while the tree is read makes xwininfo fail; the
# next look sees the tree as it is then.
main_window() { { xwininfo -root -tree 2>/dev/null || true; } | awk '/"Тарвеника"/ { print $1; exit }'; }
[ -z "$(main_window)" ] || fail "a main window is open before the launch"
# The run prefix is made first, as the run command makes it: on a new
# machine that alone takes minutes under emulation, and it is not what is
# under test here.
. "$root/tools/lib/run-prefix.sh"
prepare_run_prefix </dev/null >/dev/null 2>&1 || fail "the run prefix could not be made"
# Launched by the desktop's own launcher, as a menu launches it.
gio launch "$entry" >"$work/launch.log" 2>&1 &
for _ in $(seq 1 600); do
  window=$(main_window)
  [ -z "$window" ] || break
  sleep 0.2
done
[ -n "$window" ] || { cat "$work/launch.log" >&2; fail "the entry did not start the program"; }
# Wine names the process that owns the window; ending it ends the run.
launched_pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $NF }')
kill "$launched_pid"
for _ in $(seq 1 100); do
  [ -n "$(main_window)" ] || break
  sleep 0.2
done
launched_pid=""

"$root/tools/desktop-entry.sh" remove >/dev/null
[ ! -e "$entry" ] && [ ! -e "$icon" ] || fail "remove left the entry or its icon"
echo "the desktop entry is valid, starts the program and is removed again"
