#!/usr/bin/env bash
# Builds the program. (It will also start it once the window exists.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
. "$root/tools/build.sh"
build_product
echo "built $kav_product"
