#!/usr/bin/env bash
# The release's last step (tools/lib/release/output.sh, replace_products):
# its files go into the output folder by one rename each, and when any
# rename fails, the folder is left exactly as it was, with the earlier
# release's files back in their places and no hidden copy left behind; when
# all succeed, the folder holds the new files and nothing else new. The
# failing rename is made by a stand-in for mv, at each place in turn.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/release/output_folder.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# The new release's files.
mkdir "$work/new"
echo "the new program" >"$work/new/Kavertin.exe"
echo "the new disc" >"$work/new/Kavertin.iso"
(cd "$work/new" && sha256sum Kavertin.exe Kavertin.iso >SHA256SUMS)
products=(Kavertin.exe Kavertin.iso SHA256SUMS)

# Runs the step as release.sh does, in a shell of its own that fail() ends
# (cleaning up on its way out), with the rename into FAILING_NAME failing.
# Prints "failed" or "done".
replace() {  # OUTPUT FAILING_NAME
  (
    fail() { echo "release: $*" >&2; exit 1; }
    . "$root/tools/lib/release/output.sh"
    trap cleanup_output EXIT
    failing_place="$1/$2"
    mv() {
      if [ "${*: -1}" = "$failing_place" ]; then return 1; fi
      command mv "$@"
    }
    replace_products "$work/new" "$1" "${products[@]}" >/dev/null
  ) 2>"$work/errors" && echo "done" || echo "failed"
}

# Each case: what the folder holds before (an earlier release, or nothing),
# and the file whose rename fails (none: every rename works).
while read -r before failing; do
  out="$work/out"
  rm -rf "$out"
  [ "$before" = nothing ] || { previous_release "$out"; echo "an earlier disc" >"$out/Kavertin.iso"
                               (cd "$out" && sha256sum Kavertin.exe Kavertin.iso >SHA256SUMS); }
  earlier=$( [ -d "$out" ] && fingerprint "$out" || echo "no folder")
  said=$(replace "$out" "$failing")
  case="$before in the folder, the rename of $failing failing"
  if [ "$failing" = none ]; then
    [ "$said" = "done" ] || problem "$case: the step failed: $(cat "$work/errors")"
    for name in "${products[@]}"; do
      cmp -s "$work/new/$name" "$out/$name" || problem "$case: $name is not the new one"
    done
    hidden=$(find "$out" -name '.*' -not -name . | head -n 3)
    [ -z "$hidden" ] || problem "$case: hidden files left: $hidden"
    continue
  fi
  [ "$said" = failed ] || problem "$case: the step did not fail"
  now=$( [ -d "$out" ] && fingerprint "$out" || echo "no folder")
  [ "$now" = "$earlier" ] || problem "$case: the folder changed: $(diff <(echo "$earlier") <(echo "$now") | head -n 6)"
done <<'CASES'
release Kavertin.exe
release Kavertin.iso
release SHA256SUMS
nothing Kavertin.exe
nothing SHA256SUMS
release none
nothing none
CASES
[ "$failures" -eq 0 ] && echo "release output: all files in place, or the folder as it was"
