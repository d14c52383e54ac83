#!/usr/bin/env bash
# The window on a laptop's 1366 x 768 screen, in a Wine session of its own.
# Wine takes a desktop's size as the monitor of every desktop of its session,
# so a run in the tests' own session would leave the other tests' screen at
# 1366 x 768. Here the test runs in a copy of the tests' prefix, with its own
# Wine services, which stop at the end; the copy goes with them.
# Arguments: BUILD_DIR DPI_TEST PROGRAM COVER CAPTURE_FOLDER (Windows paths
# for the last three, as the test takes them).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
dpi_test=$2
shift 2
session="$build/laptop-prefix"
KAV_PREFIX="$session" . "$root/tools/lib/wine-env.sh" "$build"
tests_prefix="$KAV_BUILD_DIR/wineprefix"
fail() { echo "FAILED: $*" >&2; exit 1; }

end_session() {
  "${kav_wineserver[@]}" -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$session"
}
log=$(mktemp)
trap 'end_session; rm -f "$log"' EXIT

[ -f "$tests_prefix/system.reg" ] || fail "the tests' prefix is not made yet: $tests_prefix"
# What an interrupted run may have left.
end_session
# A copy, not a new prefix: Wine makes a prefix in minutes under emulation,
# and copies one in seconds. The prefix on disk is whole from its making
# (wine-services.sh writes a new one out at once), but the tests' latest
# changes may still be only in their services' memory: the copy needs none
# of them, and gets the one setting it needs (no window manager on the
# virtual screen) anew below.
cp -a "$tests_prefix" "$session"
rm -f "$session/.unmanaged-windows"
KAV_PREFIX="$session" KAV_UNMANAGED=1 bash "$root/tools/lib/wine-services.sh" start "$build" \
  || fail "the laptop session's Wine services did not start"

status=0
KAV_LAPTOP_SCREEN=1 "${kav_wine[@]}" "$dpi_test" "$@" \
  --gtest_filter='ScreenDpi.OnALaptopScreen*' </dev/null 2>&1 | tee "$log" || status=$?
[ "$status" -eq 0 ] || fail "the laptop screen test failed (status $status)"
# It must have run here, not skipped: this script gives it the session it
# asks for.
grep -q '^\[  PASSED  \] 1 test' "$log" || fail "the laptop screen test did not run"
! grep -q '^\[  SKIPPED \]' "$log" || fail "the laptop screen test was skipped"
