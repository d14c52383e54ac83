#!/usr/bin/env bash
# Prints the program's measured figures against their yardsticks: start-up
# time and memory, a press, and the size of its own code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/build.sh"
kav_setup
. "$root/tools/xvfb.sh"
# Timings mean something only natively: the x86_64 twin is measured. The
# size is the shipped i686 program's.
prepare_native_build bench-prefix
trap '"$root/tools/wine-services.sh" stop "$run_build"; stop_xvfb' EXIT
start_xvfb 1024x768
KAV_UNMANAGED=1 "$root/tools/wine-services.sh" start "$run_build"

echo "measured on $KAV_ARCH under $("$WINE" --version 2>/dev/null || echo Wine)"
"${kav_wine[@]}" "$run_build/bench/startup_bench.exe" "Z:$run_build/bench/reference_window.exe" \
  "Z:$run_build/app/Kavertin.exe" "${KAV_ROUNDS:-9}"
"${kav_wine[@]}" "$run_build/bench/press_bench.exe"
"$root/bench/size.sh" "$kav_product" "$kav_product_build/resources/nalog.dfm"
