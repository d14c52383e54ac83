#!/usr/bin/env bash
# Runs the whole suite several times as on a freshly set-up machine: each run
# with new Wine prefixes and no font caches, so that Wine builds them as in a
# first run, and with both cores and the disk kept busy by stress-ng.
#   tools/fresh-runs.sh [RUNS]       (default 5; KAV_NO_LOAD=1 for no load)
# Prints each run's outcome and time, and the failures' logs' paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
logs="$root/build/fresh-runs"
mkdir -p "$logs"
command -v stress-ng >/dev/null || {
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get install -y -q --no-install-recommends stress-ng >/dev/null
}
load_pid=""
trap '[ -z "$load_pid" ] || kill "$load_pid" 2>/dev/null || true' EXIT

passed=0
for run in $(seq 1 "$runs"); do
  rm -rf "$root"/build/i686/wineprefix "$root"/build/i686/run-prefix "$HOME/.cache/fontconfig"
  if [ -z "${KAV_NO_LOAD:-}" ]; then
    # Bounded, so that nothing is left running if this script is killed.
    stress-ng --cpu 2 --hdd 1 --timeout 30m --quiet &
    load_pid=$!
  fi
  start=$(date +%s)
  if "$root/tools/test.sh" >"$logs/run-$run.log" 2>&1; then
    outcome=passed
    passed=$((passed + 1))
  else
    outcome="FAILED (log: $logs/run-$run.log)"
  fi
  [ -z "$load_pid" ] || { kill "$load_pid" 2>/dev/null || true; wait "$load_pid" 2>/dev/null || true; }
  load_pid=""
  echo "run $run: $outcome in $(($(date +%s) - start)) s; $(grep -E 'tests passed' "$logs/run-$run.log" || true)"
done
echo "$passed passed, $((runs - passed)) failed"
[ "$passed" -eq "$runs" ]
