#!/usr/bin/env bash
# Starts the program on a virtual screen, in a Wine desktop that draws window
# frames and a taskbar, and saves a picture of it: screenshot.sh OUT.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?output .png}")
"$root/tools/setup.sh"
. "$root/tools/build.sh"
. "$root/tools/xvfb.sh"
build_product
run_build=$(build_runnable)
export KAV_PREFIX="$run_build/run-prefix"
. "$root/tools/wine-env.sh" "$run_build"
. "$root/tools/run-prefix.sh"

start_xvfb 760x700
trap 'pkill -f "$run_build/app/Kavertin.exe" 2>/dev/null || true; "$root/tools/wine-services.sh" stop "$run_build"; stop_xvfb' EXIT
prepare_run_prefix
"${kav_wine[@]}" explorer /desktop=shell,760x700 "$run_build/app/Kavertin.exe" </dev/null >/dev/null 2>&1 &
sleep "${KAV_SCREENSHOT_DELAY:-6}"
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "screenshot: $out"
