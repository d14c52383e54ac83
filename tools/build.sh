# Sourced: builds the shipped program (i686) and, where the host cannot run
# 32-bit code, the x86_64 build that the tests run instead (see wine-env.sh).
kav_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kav_product="$kav_root/build/i686/app/Kavertin.exe"

kav_build() {  # ARCH BUILD_DIR [CMAKE_ARGS...]
  local arch=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  if { [ -f "$dir/CMakeCache.txt" ] ||
       cmake -S "$kav_root" -B "$dir" \
         -DCMAKE_TOOLCHAIN_FILE="$kav_root/cmake/$arch-w64-mingw32.cmake" "$@"; } \
     >"$dir/build.log" 2>&1 &&
     cmake --build "$dir" -j "$(nproc)" >>"$dir/build.log" 2>&1; then
    return 0
  fi
  cat "$dir/build.log" >&2
  echo "build of $dir failed" >&2
  return 1
}

build_product() { kav_build i686 "$kav_root/build/i686"; }

# Sets up the machine, builds, and sets run_build to the build folder whose
# programs run here, with Wine's environment for it. Argument: a prefix
# folder name under run_build, if not the tests' own.
prepare_build() {
  "$kav_root/tools/setup.sh"
  build_product
  run_build=$(build_runnable)
  if [ -n "${1:-}" ]; then export KAV_PREFIX="$run_build/$1"; fi
  . "$kav_root/tools/wine-env.sh" "$run_build"
}

# Prints the build folder whose programs run on this machine: the tests
# and the program that the run command starts.
build_runnable() {
  local arch
  arch=$(. "$kav_root/tools/wine-env.sh" "$kav_root/build/i686" && echo "$TEST_ARCH")
  if [ "$arch" != i686 ]; then
    kav_build "$arch" "$kav_root/build/$arch" -DPRODUCT_IMAGE="$kav_product" || return 1
  fi
  echo "$kav_root/build/$arch"
}
