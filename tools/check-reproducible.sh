#!/usr/bin/env bash
# Builds the program twice from the same sources, each copy in a folder of
# its own, and checks that the two program files are byte for byte the same:
# no time stamp and no path may be baked in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for copy in first second-copy; do
  mkdir -p "$work/$copy/source"
  tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/$copy/source" -xf -
  cmake -S "$work/$copy/source" -B "$work/$copy/build" -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$work/$copy/source/cmake/i686-w64-mingw32.cmake" >/dev/null
  cmake --build "$work/$copy/build" --target Kavertin -j "$(nproc)" >/dev/null
done
if cmp "$work/first/build/app/Kavertin.exe" "$work/second-copy/build/app/Kavertin.exe"; then
  echo "two builds in different folders gave the same program file ($(wc -c <"$work/first/build/app/Kavertin.exe") bytes)"
else
  exit 1
fi
