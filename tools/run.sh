#!/usr/bin/env bash
# Sets up, builds and starts the program under Wine. On a desktop the window
# opens there, and documents open in the desktop's office suite; without a
# display the program runs on a virtual screen and a screenshot is saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/tools/screenshot.sh" "$root/build/screenshot.png"
fi
. "$root/tools/build.sh"
kav_setup
kav_run_32bit "$0" "$@"
prepare_build run-prefix
echo "program file: $kav_product"
. "$root/tools/run-prefix.sh"
prepare_run_prefix
"${kav_wine[@]}" "$kav_product"
