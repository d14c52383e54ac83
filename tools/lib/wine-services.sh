# Run with bash by the commands, not sourced: starts or stops the Wine
# services of a build's prefix (see wine-env.sh), in a shell of its own, so
# that the caller's environment stays its own:
#   bash tools/lib/wine-services.sh start|ensure|stop BUILD_DIR
#
# The services must not inherit a test's output pipe, or CTest waits for the
# pipe to close and hangs: they are always started here, detached.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "${2:?build folder}"

running() { "${kav_wineserver[@]}" -k0 </dev/null >/dev/null 2>&1; }

start() {
  local new=""
  mkdir -p "$WINEPREFIX"
  "${kav_wineserver[@]}" -p </dev/null >/dev/null 2>&1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: creating the prefix $WINEPREFIX (takes a while once)" >&2
    new=1
  fi
  "${kav_wine[@]}" wineboot </dev/null >/dev/null 2>&1
  # The virtual screen has no window manager: left to expect one, Wine waits
  # two seconds for it whenever a window goes away.
  local unmanaged="$WINEPREFIX/.unmanaged-windows"
  if [ -n "${KAV_UNMANAGED:-}" ] && [ ! -f "$unmanaged" ]; then
    "${kav_wine[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    touch "$unmanaged"
  fi
  # The services keep the registry in memory and write it out only now and
  # then, and when they end. A new prefix is written out at once, by ending
  # them and starting them again, so that from now on the prefix on disk is
  # whole: the laptop screen's test copies it. wineboot starts the system's
  # own processes again here, detached: left to a test's first program,
  # they would hold its output open.
  if [ -n "$new" ]; then
    "${kav_wineserver[@]}" -k </dev/null >/dev/null 2>&1 || true
    "${kav_wineserver[@]}" -w </dev/null >/dev/null 2>&1 || true
    "${kav_wineserver[@]}" -p </dev/null >/dev/null 2>&1
    "${kav_wine[@]}" wineboot </dev/null >/dev/null 2>&1
  fi
}

case "$1" in
  start) start ;;
  ensure) running || start ;;
  stop) "${kav_wineserver[@]}" -k </dev/null >/dev/null 2>&1 || true ;;
  *) echo "usage: bash tools/lib/wine-services.sh start|ensure|stop BUILD_DIR" >&2; exit 2 ;;
esac
