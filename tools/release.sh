#!/usr/bin/env bash
# Makes a release: Kavertin.exe, Authenticode-signed (SHA-256) when a
# certificate is given, SHA256SUMS and, with --disc, the disc image
# Kavertin.iso. The identity, the output folder, the documents, the cover
# and the icon are checked first; the program is built in build/release and
# signed in a temporary folder, and the output's files are replaced only
# when everything has succeeded. Nothing else in the output is touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

kav_usage=$(cat <<'USAGE'
usage: tools/release.sh [--documents DIR] [--cover PICTURE] [--icon PICTURE]
                        [--certificate CERT.pem --key KEY.pem | --pfx FILE.pfx]
                        [--password-file FILE] [--timestamp URL]
                        [--disc [--label LABEL]] [--output DIR]
  --documents DIR     the eight documents, each named as its button's caption
                      plus .doc, as in the committed set, resources/documents,
                      which is the default
  --cover PICTURE     the cover shown in the window: a JPEG or PNG of any size,
                      made into the window's 355 x 497 JPEG; default: ours
  --icon PICTURE      the program's icon: a PNG, or an ICO file, made into one
                      32 x 32 image in 16 colours; default: ours
  --certificate/--key a PEM certificate (with its chain) and its private key
  --pfx               the same in one PKCS#12 file
  --password-file     the key's or the PKCS#12 file's password, on its first line
  --timestamp URL     an RFC 3161 time-stamp server; without it the signature
                      stops being valid when the certificate expires
  --disc              also Kavertin.iso: ISO 9660 and Joliet, with the program,
                      SHA256SUMS and an autorun.inf
  --label LABEL       the disc's label, 1 to 16 of A-Z 0-9 _; default: KAVERTIN
  --output DIR        where the release goes; default: dist
USAGE
)
. "$root/tools/lib/usage.sh"
kav_help "$@"

documents="$root/resources/documents"
cover="$root/resources/cover/cover.jpg"
icon="$root/resources/icon/mainicon.ico"
output="$root/dist"
certificate="" key="" pfx="" password_file="" timestamp="" disc="" label=KAVERTIN
while [ $# -gt 0 ]; do
  if [ "$1" = --disc ]; then
    disc=yes
    shift
    continue
  fi
  [ $# -ge 2 ] || kav_wrong_usage "$1 needs a value"
  case $1 in
    --documents) documents=$2 ;;
    --cover) cover=$2 ;;
    --icon) icon=$2 ;;
    --certificate) certificate=$2 ;;
    --key) key=$2 ;;
    --pfx) pfx=$2 ;;
    --password-file) password_file=$2 ;;
    --timestamp) timestamp=$2 ;;
    --label) label=$2 ;;
    --output) output=$2 ;;
    *) kav_wrong_usage "unknown option: $1" ;;
  esac
  shift 2
done
fail() { echo "release: $*" >&2; exit 1; }
. "$root/tools/lib/release/identity.sh"
. "$root/tools/lib/release/output.sh"
. "$root/tools/lib/release/disc.sh"

if [ -n "$pfx" ]; then
  [ -z "$certificate$key" ] || fail "give either --pfx or --certificate with --key, not both"
  [ -f "$pfx" ] || fail "no such PKCS#12 file: $pfx"
elif [ -n "$certificate$key" ]; then
  [ -n "$certificate" ] && [ -n "$key" ] || fail "--certificate and --key go together"
  [ -f "$certificate" ] || fail "no such certificate: $certificate"
  [ -f "$key" ] || fail "no such key: $key"
fi
[ -z "$password_file" ] || [ -f "$password_file" ] || fail "no such password file: $password_file"
[ -f "$cover" ] || fail "no such cover picture: $cover"
[ -f "$icon" ] || fail "no such icon picture: $icon"
check_label "$label"
signing=$([ -n "$pfx$certificate" ] && echo yes || true)
checksummed=(Kavertin.exe)
[ -z "$disc" ] || checksummed+=(Kavertin.iso)
products=("${checksummed[@]}" SHA256SUMS)

. "$root/tools/lib/build.sh"
. "$root/tools/lib/install.sh"
kav_install release "${kav_release_packages[@]}"

check_identity
output=$(realpath -m -- "$output")
check_output "$output" "${products[@]}"
documents=$(cd "$documents" 2>/dev/null && pwd) || fail "no such folder: $documents"

echo "release: documents from $documents"
/usr/bin/python3 "$root/tools/check-documents.py" --captions "$root/resources/nalog.dfm.in" \
  "$documents" || fail "nothing was built; $output is as it was"

work=$(mktemp -d)
trap 'cleanup_output; rm -rf "$work"' EXIT
mkdir "$work/dist"
program="$work/dist/Kavertin.exe"

# Made now, so that a wrong picture is refused before the build, and what
# is embedded is listed with the documents.
"$root/tools/make-cover.sh" --from "$cover" "$work/cover.jpg" | sed 's/^/release: /' ||
  fail "nothing was built; $output is as it was"
/usr/bin/python3 "$root/tools/make-icon.py" --from "$icon" "$work/icon.ico" | sed 's/^/release: /' ||
  fail "nothing was built; $output is as it was"

# The shipped program alone, in a build folder of the release's own, kept
# between releases so that the next one builds only what changed: builds are
# reproducible, so this gives the bytes of a clean build. One release at a
# time uses it. The cover and the icon go in as made above, which the build
# takes as they are.
release_build="$root/build/release"
mkdir -p "$release_build/pictures"
exec 9>"$release_build.lock"
flock 9
cp "$work/cover.jpg" "$work/icon.ico" "$release_build/pictures/"
# Warnings do not stop a release: a publisher's newer compiler may warn of more.
kav_build i686 "$root" "$release_build" --target Kavertin -DBUILD_TESTING=OFF -DKAVERTIN_WERROR=OFF \
  -DKAVERTIN_DOCUMENTS_DIR="$documents" -DKAVERTIN_COVER="$release_build/pictures/cover.jpg" \
  -DKAVERTIN_ICON="$release_build/pictures/icon.ico" || fail "the build failed; $output is as it was"
cp "$release_build/app/Kavertin.exe" "$work/built.exe"
unsigned="$work/built.exe"

if [ -n "$signing" ]; then
  secret=()
  [ -z "$password_file" ] || secret=(-readpass "$password_file")
  stamp=()
  [ -z "$timestamp" ] || stamp=(-ts "$timestamp")
  # Verified against the certificates that signed it and the system's roots.
  : >"$work/trusted.pem"
  [ ! -f /etc/ssl/certs/ca-certificates.crt ] || cat /etc/ssl/certs/ca-certificates.crt >>"$work/trusted.pem"
  if [ -n "$pfx" ]; then
    identity=(-pkcs12 "$pfx")
    openssl pkcs12 -in "$pfx" "${pkcs12_read[@]}" -nokeys "${passin[@]}" -out "$work/chain.pem" \
      2>"$work/openssl.log" || { cat "$work/openssl.log" >&2; fail "cannot read $pfx"; }
    cat "$work/chain.pem" >>"$work/trusted.pem"
  else
    identity=(-certs "$certificate" -key "$key")
    cat "$certificate" >>"$work/trusted.pem"
  fi
  osslsigncode sign "${identity[@]}" "${secret[@]}" "${stamp[@]}" -h sha256 -n Kavertin \
    -in "$unsigned" -out "$program" >"$work/sign.log" 2>&1 ||
    { cat "$work/sign.log" >&2; fail "signing failed; $output is as it was"; }
  osslsigncode verify -in "$program" -CAfile "$work/trusted.pem" -TSA-CAfile "$work/trusted.pem" \
    >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "the signature does not verify; $output is as it was"; }
  # The signature is only appended: without it, the program is the build.
  osslsigncode remove-signature -in "$program" -out "$work/stripped.exe" >/dev/null 2>&1 &&
    cmp -s "$work/stripped.exe" "$unsigned" ||
    fail "the signed program without its signature is not the program that was built"
  echo "release: signed with SHA-256 and verified"
  [ -n "$timestamp" ] ||
    echo "release: no time stamp: the signature is valid only while the certificate is"
else
  cp "$unsigned" "$program"
  echo "release: unsigned (no certificate given): Windows will name no publisher"
fi
[ -z "$disc" ] || make_disc "$program" "$work/dist/Kavertin.iso" "$label"
(cd "$work/dist" && sha256sum "${checksummed[@]}" >SHA256SUMS)

# Looked at again: the folder may have changed while the release was made.
check_output "$output" "${products[@]}"
replace_products "$work/dist" "$output" "${products[@]}"
echo "release: $output/Kavertin.exe ($(wc -c <"$output/Kavertin.exe") bytes)"
cat "$output/SHA256SUMS"
