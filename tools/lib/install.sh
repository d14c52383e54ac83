# Sourced: installs Debian packages that are missing, the one way the
# scripts install anything. Cheap when everything is there: it only asks dpkg.
#   kav_install WHO PACKAGE...   WHO names the script in what it says
# A package "name:i386" adds the i386 architecture first. Runs apt as root
# through sudo when this shell is not root's.

# What a release needs: the i686 build, the documents' and pictures' checks,
# signing and the disc image. No Wine, no virtual screen, no test framework.
kav_release_packages=(
  cmake make g++-mingw-w64-i686-posix libstb-dev
  python3 python3-olefile imagemagick
  osslsigncode openssl xorriso
)
# What running and testing need besides: the x86_64 twin of the benchmarks,
# 32-bit Wine on a virtual screen, the Russian locale, GoogleTest and the
# desktop entry's tools, and the readers that the documents are read with.
kav_test_packages=(
  g++-mingw-w64-x86-64-posix
  wine wine64 wine32:i386 fonts-wine
  xvfb xauth locales
  googletest
  antiword catdoc libreoffice-writer-nogui tesseract-ocr tesseract-ocr-rus
  desktop-file-utils icoutils x11-utils libglib2.0-bin
)

kav_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

kav_missing_packages() {  # PACKAGE...: prints those that are not installed
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || echo "$package"
  done
}

kav_install() {  # WHO PACKAGE...
  local who=$1 missing
  shift
  mapfile -t missing < <(kav_missing_packages "$@")
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "$who: installing ${missing[*]}" >&2
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    kav_as_root dpkg --add-architecture i386
  fi
  # The package lists are read afresh: on a new machine there are none, and
  # old ones may name files that the mirror no longer has.
  kav_as_root apt-get update -q >&2
  kav_as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}
