#!/usr/bin/env bash
# Makes a release: dist/Kavertin.exe, Authenticode-signed (SHA-256) when a
# certificate is given, and dist/SHA256SUMS. The documents are checked and
# listed first; the program is built in build/release, signed in a temporary
# folder, and dist/ is replaced only when everything has succeeded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat >&2 <<'EOF'
usage: tools/release.sh [--documents DIR]
                        [--certificate CERT.pem --key KEY.pem | --pfx FILE.pfx]
                        [--password-file FILE] [--timestamp URL] [--output DIR]
  --documents DIR     the eight documents, named as the buttons' captions plus
                      .doc ("НСФО 2013 года.doc" ... "Типовой план счетов.doc");
                      default: the committed set, resources/documents
  --certificate/--key a PEM certificate (with its chain) and its private key
  --pfx               the same in one PKCS#12 file
  --password-file     the key's or the PKCS#12 file's password, on its first line
  --timestamp URL     an RFC 3161 time-stamp server; without it the signature
                      stops being valid when the certificate expires
  --output DIR        where the release goes; default: dist
EOF
  exit 2
}

documents="$root/resources/documents"
output="$root/dist"
certificate="" key="" pfx="" password_file="" timestamp=""
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case $1 in
    --documents) documents=$2 ;;
    --certificate) certificate=$2 ;;
    --key) key=$2 ;;
    --pfx) pfx=$2 ;;
    --password-file) password_file=$2 ;;
    --timestamp) timestamp=$2 ;;
    --output) output=$2 ;;
    *) usage ;;
  esac
  shift 2
done
fail() { echo "release: $*" >&2; exit 1; }
if [ -n "$pfx" ]; then
  [ -z "$certificate$key" ] || fail "give either --pfx or --certificate with --key, not both"
  [ -f "$pfx" ] || fail "no such PKCS#12 file: $pfx"
elif [ -n "$certificate$key" ]; then
  [ -n "$certificate" ] && [ -n "$key" ] || fail "--certificate and --key go together"
  [ -f "$certificate" ] || fail "no such certificate: $certificate"
  [ -f "$key" ] || fail "no such key: $key"
fi
[ -z "$password_file" ] || [ -f "$password_file" ] || fail "no such password file: $password_file"
signing=$([ -n "$pfx$certificate" ] && echo yes || true)

. "$root/tools/build.sh"
kav_setup

# A wrong password, or a key that is not the certificate's, is found now
# rather than after the build.
if [ -n "$pfx" ]; then
  passin=()
  [ -z "$password_file" ] || passin=(-passin "file:$password_file")
  openssl pkcs12 -in "$pfx" -noout "${passin[@]}" 2>/dev/null ||
    fail "cannot open $pfx (wrong password, or not a PKCS#12 file)"
elif [ -n "$certificate" ]; then
  passin=()
  [ -z "$password_file" ] || passin=(-passin "file:$password_file")
  certificate_key=$(openssl x509 -in "$certificate" -noout -pubkey 2>/dev/null) ||
    fail "$certificate is not a PEM certificate"
  own_key=$(openssl pkey -in "$key" -pubout "${passin[@]}" 2>/dev/null) ||
    fail "cannot read the key $key (wrong password, or not a PEM key)"
  [ "$certificate_key" = "$own_key" ] || fail "the key $key is not the key of $certificate"
fi
documents=$(cd "$documents" 2>/dev/null && pwd) || fail "no such folder: $documents"

echo "release: documents from $documents"
/usr/bin/python3 "$root/tools/check-documents.py" --captions "$root/resources/nalog.dfm.in" \
  "$documents" || fail "nothing was built; $output is as it was"

# Beside the output, so that the finished folder is moved in with one rename.
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
work=$(mktemp -d "$(dirname "$output")/.release.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/dist"
program="$work/dist/Kavertin.exe"

# The shipped program alone, in a build folder of the release's own, kept
# between releases so that the next one builds only what changed: builds are
# reproducible, so this gives the bytes of a clean build. One release at a
# time uses it.
release_build="$root/build/release"
mkdir -p "$release_build"
exec 9>"$release_build.lock"
flock 9
if ! { cmake -S "$root" -B "$release_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
         -DBUILD_TESTING=OFF -DKAVERTIN_DOCUMENTS_DIR="$documents" &&
       cmake --build "$release_build" --target Kavertin -j "$(nproc)"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  fail "the build failed; $output is as it was"
fi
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
    openssl pkcs12 -in "$pfx" -nokeys "${passin[@]}" -out "$work/chain.pem" 2>"$work/openssl.log" ||
      { cat "$work/openssl.log" >&2; fail "cannot read $pfx"; }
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
(cd "$work/dist" && sha256sum Kavertin.exe >SHA256SUMS)

[ ! -e "$output" ] || mv "$output" "$work/previous"
mv "$work/dist" "$output"
echo "release: $output/Kavertin.exe ($(wc -c <"$output/Kavertin.exe") bytes)"
cat "$output/SHA256SUMS"
