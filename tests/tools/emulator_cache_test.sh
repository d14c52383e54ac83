#!/usr/bin/env bash
# The emulator's cache (tools/lib/emulation.sh, kav_fetch_emulator): a
# package that cannot be unpacked, or an emulator in it that does not run,
# fails the fetch and leaves nothing in the cache; an emulator that an
# earlier run left broken (an empty file) is fetched again, not used; a
# working one is kept and used without fetching. The function runs as the
# scripts run it, in a command substitution; apt-get and dpkg-deb are
# stand-ins on PATH, so no network and no package are needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/root/tools/lib" "$work/bin"
cp "$root/tools/lib/emulation.sh" "$root/tools/lib/apt_sources.py" "$work/root/tools/lib/"
cache="$work/root/build/emulator/qemu-i386"

# The packages' contents: the emulator as a program that answers --version,
# and as a file that does not run.
for kind in working not-a-program; do
  mkdir -p "$work/$kind/usr/bin"
  if [ "$kind" = working ]; then
    printf '#!/bin/sh\necho "qemu-i386 version 10.0.2"\n' >"$work/$kind/usr/bin/qemu-i386"
  else
    printf 'not a program\n' >"$work/$kind/usr/bin/qemu-i386"
  fi
  chmod 755 "$work/$kind/usr/bin/qemu-i386"
  tar -C "$work/$kind" -cf "$work/$kind.tar" ./usr/bin/qemu-i386
done
# apt-get: "download" leaves a .deb that names its contents (PACKAGE);
# every call is logged. dpkg-deb: gives that tar, or fails for "broken".
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$STUB_LOG"
for word in "$@"; do
  [ "$word" != download ] || echo "$PACKAGE" >qemu-user_10.0.2_amd64.deb
done
STUB
cat >"$work/bin/dpkg-deb" <<'STUB'
#!/bin/sh
kind=$(cat "$2")
[ "$kind" != broken ] || { echo "dpkg-deb: error: $2 is not a Debian format archive" >&2; exit 2; }
cat "$STUB_TARS/$kind.tar"
STUB
chmod 755 "$work/bin/apt-get" "$work/bin/dpkg-deb"
export STUB_LOG="$work/apt.log" STUB_TARS=$work PATH="$work/bin:$PATH"

# Fetches as the scripts do, with the package made of PACKAGE: prints the
# status, then what it printed.
fetch() {  # PACKAGE
  : >"$STUB_LOG"
  PACKAGE=$1 kav_root="$work/root" bash -c '
    . "$kav_root/tools/lib/emulation.sh"
    kav_backports_sources() {
      printf "Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm-backports\nComponents: main\n"
    }
    qemu=$(kav_fetch_emulator 2>/dev/null) || { echo "failed"; exit 0; }
    echo "fetched $qemu"'
}
fetches() { grep -c download "$STUB_LOG" || true; }

# Each case: the package, what the cache holds before, and what must come out.
while read -r package before expected; do
  rm -rf "$work/root/build"
  if [ "$before" = empty ]; then
    mkdir -p "$(dirname "$cache")"
    : >"$cache"
    chmod 755 "$cache"
  fi
  said=$(fetch "$package")
  case $expected in
    refused)
      [ "$said" = failed ] || fail "$package, cache $before: the fetch said \"$said\", not a failure"
      [ ! -e "$cache" ] || fail "$package, cache $before: left $(wc -c <"$cache") bytes at $cache"
      ;;
    fetched)
      [ "$said" = "fetched $cache" ] && "$cache" --version | grep -q "^qemu-i386 version" ||
        fail "$package, cache $before: the fetch said \"$said\", and no working emulator is in the cache"
      [ "$(fetches)" -eq 1 ] || fail "$package, cache $before: $(fetches) downloads, not one"
      said=$(fetch broken)
      [ "$said" = "fetched $cache" ] && [ "$(fetches)" -eq 0 ] ||
        fail "$package, cache $before: the working emulator was not used again ($said, $(fetches) downloads)"
      ;;
  esac
done <<'CASES'
broken none refused
not-a-program none refused
not-a-program empty refused
working empty fetched
working none fetched
CASES
[ "$failures" -eq 0 ] && echo "emulator cache: only a working emulator is kept and used"
