#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine. Cheap when
# everything is already there: it only asks dpkg and locale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/setup.sh
  installs the Debian packages that building, running and testing need, and
  the ru_RU.UTF-8 locale; run.sh, test.sh and the other commands call it"
. "$root/tools/lib/usage.sh"
kav_help "$@"
[ $# -eq 0 ] || kav_wrong_usage "unknown argument: $1"
. "$root/tools/lib/install.sh"

kav_install setup \
  cmake make \
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  wine wine64 wine32:i386 fonts-wine \
  xvfb xauth locales \
  googletest libstb-dev \
  python3 python3-olefile \
  osslsigncode openssl xorriso \
  imagemagick tesseract-ocr tesseract-ocr-rus \
  desktop-file-utils icoutils x11-utils libglib2.0-bin

# Wine takes its ANSI code page from the Unix locale: ru_RU.UTF-8 gives 1251.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "setup: generating the ru_RU.UTF-8 locale"
  kav_as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'ru_RU.UTF-8 UTF-8' | kav_as_root tee -a /etc/locale.gen >/dev/null
  kav_as_root locale-gen >/dev/null
fi
