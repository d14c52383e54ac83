#!/usr/bin/env bash
# Starts the program on a virtual screen, in a Wine desktop that draws window
# frames and a taskbar, and saves a picture of it: screenshot.sh OUT.png
# KAV_DPI=144 shows it on a screen of 144 pixels per inch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?output .png}")
. "$root/tools/build.sh"
kav_setup
kav_run_32bit "$0" "$@"
. "$root/tools/xvfb.sh"
prepare_build run-prefix
. "$root/tools/run-prefix.sh"

dpi=${KAV_DPI:-96}
width=$((760 * dpi / 96)) height=$((700 * dpi / 96))
start_xvfb "${width}x${height}"
desktop_pid=""
# The desktop that this script started, by its process id; then the prefix's
# services, which end the program that the desktop runs.
trap '[ -z "$desktop_pid" ] || kill "$desktop_pid" 2>/dev/null || true
      "$root/tools/wine-services.sh" stop "$run_build"; stop_xvfb' EXIT
prepare_run_prefix
run_prefix_dpi "$dpi"
"${kav_wine[@]}" explorer /desktop=shell,"${width}x${height}" "$kav_product" </dev/null >/dev/null 2>&1 &
desktop_pid=$!
sleep "${KAV_SCREENSHOT_DELAY:-6}"
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "screenshot: $out"
