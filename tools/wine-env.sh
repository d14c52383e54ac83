# Sourced: sets up the environment in which the project's programs run
# under Wine. Argument: the build folder whose wineprefix/ is used.
#
# TEST_ARCH says which build runs under Wine. The product is the i686 build;
# where the host cannot execute 32-bit x86 code at all (some virtual machines
# disable the IA-32 system call and code-segment paths), the same sources are
# also built for x86_64 and that build is run instead.

kav_build_dir=$(cd "${1:?build folder}" && pwd)

if [ -z "${TEST_ARCH:-}" ]; then
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    TEST_ARCH=i686
  else
    TEST_ARCH=x86_64
  fi
fi
export TEST_ARCH

if [ "$TEST_ARCH" = i686 ]; then
  export WINE=/usr/bin/wine
else
  export WINE=/usr/lib/wine/wine64
  export WINELOADER=/usr/lib/wine/wine64
fi
export WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX="${KAV_PREFIX:-$kav_build_dir/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export KAV_BUILD_DIR="$kav_build_dir"

# Root ignores file permissions, so Wine would overwrite a read-only file.
# Dropping the override capabilities makes Wine see permissions as any user
# does, without needing a second account that can reach the build folder.
if [ "$(id -u)" -eq 0 ]; then
  kav_as_user=(setpriv --bounding-set -dac_override,-dac_read_search
               --inh-caps -dac_override,-dac_read_search)
else
  kav_as_user=()
fi
# Wine's ANSI code page follows the locale: Windows-1251 under ru_RU.
kav_wine=(env LC_ALL=ru_RU.UTF-8 "${kav_as_user[@]}" "$WINE")
kav_wineserver=("${kav_as_user[@]}" "$WINESERVER")
unset kav_build_dir
