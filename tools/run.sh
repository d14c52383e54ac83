#!/usr/bin/env bash
# Sets up, builds and starts the program under Wine. On a desktop the window
# opens there, and documents open in the desktop's office suite; without a
# display the program runs on a virtual screen and a screenshot is saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/tools/screenshot.sh" "$root/build/screenshot.png"
fi
"$root/tools/setup.sh"
. "$root/tools/build.sh"
build_product
echo "program file: $kav_product"
run_build=$(build_runnable)
export KAV_PREFIX="$run_build/run-prefix"
. "$root/tools/wine-env.sh" "$run_build"
. "$root/tools/run-prefix.sh"
prepare_run_prefix
"${kav_wine[@]}" "$run_build/app/Kavertin.exe"
