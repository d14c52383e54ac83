# Sourced: makes sure that this machine can run the 32-bit program under
# Wine. Some kernels have IA-32 emulation switched off, and then no 32-bit
# x86 program runs natively at all. There, kav_run_32bit re-runs the calling
# script under user-mode emulation:
#
# - qemu-i386 comes from Debian's qemu-user package in the backports of the
#   release that the machine runs (Debian 12's own 7.2 ignores
#   MAP_FIXED_NOREPLACE and spends a minute in mmap probes before each 32-bit
#   Wine process starts; bookworm-backports has 10.0). It is fetched from the
#   machine's own mirror, with apt's signature checks and apt's own settings
#   (a proxy among them), only the list of sources being apt_sources.py's,
#   and kept in build/emulator/.
# - It is registered for 32-bit ELF programs in a binfmt_misc instance of a
#   private user and mount namespace (in-emulation.sh), so nothing on the
#   machine changes outside the script's own processes. Where the kernel
#   gives a namespace no binfmt_misc of its own (before Linux 6.7) or user
#   namespaces are not allowed, root registers it on the machine instead,
#   and says so.

kav_root=${kav_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
kav_emulator_dir="$kav_root/build/emulator"

kav_runs_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

# The apt sources of the release's backports on the machine's own mirror.
kav_backports_sources() { /usr/bin/python3 "$kav_root/tools/lib/apt_sources.py"; }

# An emulator that runs names itself (an empty file would run as an empty
# script, and succeed).
kav_emulator_runs() { "$1" --version 2>/dev/null | grep -q '^qemu-i386 version '; }

# Prints the path of qemu-i386, fetching it once. Runs in a command
# substitution, where bash ignores set -e: so every step is checked here, and
# only an emulator that runs is kept, under its name, in one rename.
kav_fetch_emulator() {
  local qemu="$kav_emulator_dir/qemu-i386"
  if [ -x "$qemu" ] && kav_emulator_runs "$qemu"; then echo "$qemu"; return 0; fi
  if [ -e "$qemu" ]; then
    echo "emulation: $qemu does not run; fetching it again" >&2
    rm -f "$qemu" || return 1
  fi
  local work="$kav_emulator_dir/apt"
  rm -rf "$work" && mkdir -p "$work/lists/partial" "$work/cache/archives/partial" || return 1
  kav_backports_sources >"$work/backports.sources" || return 1
  local apt_options=(-q -o Dir::Etc::sourcelist="$work/backports.sources" -o Dir::Etc::sourceparts=/nonexistent
                     -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
                     -o APT::Sandbox::User="$(id -un)")
  echo "emulation: fetching qemu-user from $(sed -n 's/^Suites: //p' "$work/backports.sources")" \
    "at $(sed -n 's/^URIs: //p' "$work/backports.sources")" >&2
  if ! apt-get "${apt_options[@]}" update >"$work/apt.log" 2>&1 ||
     ! (cd "$work" && apt-get "${apt_options[@]}" download qemu-user) >>"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    echo "emulation: cannot fetch qemu-user" >&2
    return 1
  fi
  # Only the one emulator is needed of the package's 370 MB.
  local package=("$work"/qemu-user_*.deb)
  if ! (set -o pipefail; dpkg-deb --fsys-tarfile "${package[0]}" | tar -x -O ./usr/bin/qemu-i386) \
         >"$qemu.part" 2>"$work/extract.log" ||
     ! chmod 755 "$qemu.part" || ! kav_emulator_runs "$qemu.part"; then
    cat "$work/extract.log" >&2
    rm -f "$qemu.part"
    echo "emulation: no working qemu-i386 in ${package[0]##*/}" >&2
    return 1
  fi
  mv "$qemu.part" "$qemu" || return 1
  rm -rf "$work"
  echo "$qemu"
}

# Call as: kav_run_32bit "$0" "$@". Returns when 32-bit programs run here;
# otherwise runs the script again under emulation and never returns.
kav_run_32bit() {
  if kav_runs_32bit; then
    if [ -n "${KAV_EMULATION:-}" ]; then
      echo "32-bit programs: emulated by $KAV_EMULATION"
    else
      echo "32-bit programs: run natively"
    fi
    return 0
  fi
  if [ -n "${KAV_EMULATION:-}" ]; then
    echo "emulation: 32-bit programs still do not run under $KAV_EMULATION" >&2
    exit 1
  fi
  local qemu
  qemu=$(kav_fetch_emulator) || exit 1
  if unshare --user --map-root-user --mount --propagation private \
       sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>/dev/null; then
    exec unshare --user --map-root-user --mount --propagation private \
      bash "$kav_root/tools/lib/in-emulation.sh" "$qemu" bash "$@"
  fi
  kav_register_on_machine "$qemu"
}

# The fallback: the same registration in the machine's own binfmt_misc.
kav_register_on_machine() {
  local qemu=$1 binfmt=/proc/sys/fs/binfmt_misc
  if [ "$(id -u)" -ne 0 ]; then
    echo "emulation: no private namespace here, and only root may register qemu-i386 on the machine" >&2
    exit 1
  fi
  [ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ ! -e "$binfmt/kavertin-i386" ]; then
    bash "$kav_root/tools/lib/in-emulation.sh" --register-only "$qemu"
    echo "emulation: qemu-i386 registered on this machine as binfmt_misc entry kavertin-i386" \
      "(echo -1 > $binfmt/kavertin-i386 removes it)" >&2
  fi
  KAV_EMULATION="$("$qemu" --version | head -n 1), registered on the machine"
  export KAV_EMULATION
  kav_runs_32bit || { echo "emulation: 32-bit programs still do not run" >&2; exit 1; }
  echo "32-bit programs: emulated by $KAV_EMULATION"
}
