#!/usr/bin/env bash
# The release command, as a publisher uses it.
#   refusals BUILD_DIR          every wrong kind of file is refused by name
#                               before anything is built, and the output folder
#                               is left as it was
#   builds BUILD_DIR SMOKE_EXE  an unsigned release of the build's set is the
#                               tested program; a signed one verifies and is
#                               the same program under its signature; a
#                               permuted set, signed from a PKCS#12 file, lands
#                               entry by entry and runs
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=$1 build=$2
release="$root/tools/release.sh"
# The documents that the tested build embeds: the committed set, or the
# folder that the build was configured with.
build_set=$(dirname "$(head -n 1 "$build/resources/documents.list")")
. "$root/tests/support/captions.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# An output folder holding an earlier release, and its fingerprint.
previous_release() {
  rm -rf "$work/out"
  mkdir -p "$work/out/dist"
  echo "an earlier release" >"$work/out/dist/Kavertin.exe"
  (cd "$work/out/dist" && sha256sum Kavertin.exe >SHA256SUMS)
}
fingerprint() { (cd "$work/out" && find . -type f -exec sha256sum {} + | sort); }

# A copy of the build's set, to spoil one file of.
fresh_set() {
  rm -rf "$work/set"
  mkdir -p "$work/set"
  for name in "${names[@]}"; do cp "$build_set/$name.doc" "$work/set/"; done
}

refused() {  # NAME_OF_CASE EXPECTED_FRAGMENT... (after a fresh_set and a spoiling)
  local case=$1
  shift
  previous_release
  local before
  before=$(fingerprint)
  if "$release" --documents "$work/set" --output "$work/out/dist" >"$work/log" 2>&1; then
    fail "$case: the release was made"
  fi
  for fragment in "$@"; do
    grep -qF -- "$fragment" "$work/log" || fail "$case: no \"$fragment\" in: $(grep documents: "$work/log")"
  done
  [ "$(fingerprint)" = "$before" ] || fail "$case: the output folder changed"
  find "$work/out" -name '.release.*' | grep -q . && fail "$case: a temporary folder was left"
  echo "refused: $case"
}

if [ "$mode" = refusals ]; then
  mkdir -p "$work/wrong"
  /usr/bin/python3 "$here/wrong_documents.py" "$build_set/${names[6]}.doc" "$work/wrong" >"$work/kinds"
  # Each kind in turn, in another entry's place, so that every entry is tried.
  entry=0
  while IFS=$'\t' read -r kind message; do
    fresh_set
    target="$work/set/${names[entry]}.doc"
    cp "$work/wrong/$kind" "$target"
    refused "$kind as entry $((entry + 1))" "\"$target\" is" "$message"
    entry=$(((entry + 1) % 8))
  done <"$work/kinds"

  # A misspelt name: a Latin "P" in "Р-1". The error names the missing entry
  # and the file that matches none; Thumbs.db and drafts are not mentioned.
  fresh_set
  mv "$work/set/${names[2]}.doc" "$work/set/Письмо МФ РК об P-1.doc"
  touch "$work/set/Thumbs.db" "$work/set/~draft.txt"
  refused "misspelt name" "entry 3: no file \"${names[2]}.doc\"" \
    'match no entry: "Письмо МФ РК об P-1.doc"'
  grep -q "Thumbs.db\|draft" "$work/log" && fail "misspelt name: files that are not .doc are listed"

  fresh_set
  rm "$work/set/${names[7]}.doc"
  refused "missing entry" "entry 8: no file \"${names[7]}.doc\""

  # Everything wrong is said at once.
  fresh_set
  : >"$work/set/${names[0]}.doc"
  echo "text" >"$work/set/${names[4]}.doc"
  refused "two wrong files" "entry 1:" "entry 5:"

  refused_signing() {  # NAME ARGUMENTS...
    local case=$1
    shift
    previous_release
    local before
    before=$(fingerprint)
    if "$release" --output "$work/out/dist" "$@" >"$work/log" 2>&1; then fail "$case: made"; fi
    [ "$(fingerprint)" = "$before" ] || fail "$case: the output folder changed"
    echo "refused: $case ($(grep release: "$work/log" | tail -1))"
  }
  refused_signing "certificate without key" --certificate "$build_set/${names[0]}.doc"
  refused_signing "missing PKCS#12 file" --pfx "$work/none.pfx"
  # A certificate and key that do not belong together are caught by the signer.
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key1.pem" -out "$work/cert1.pem" \
    -days 2 -subj "/CN=One" 2>/dev/null
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key2.pem" -out "$work/cert2.pem" \
    -days 2 -subj "/CN=Two" 2>/dev/null
  refused_signing "key of another certificate" --certificate "$work/cert1.pem" --key "$work/key2.pem"
  grep -q "is not the key of" "$work/log" || fail "the mismatch was not found before the build"
  echo "right password" >"$work/password"
  echo "wrong password" >"$work/wrong-password"
  openssl pkcs12 -export -inkey "$work/key1.pem" -in "$work/cert1.pem" -out "$work/id.pfx" \
    -passout "file:$work/password"
  refused_signing "wrong PKCS#12 password" --pfx "$work/id.pfx" --password-file "$work/wrong-password"
  grep -q "wrong password" "$work/log" || fail "the wrong password was not found before the build"
  [ "$failures" -eq 0 ] && echo "every wrong kind refused by name, the output left as it was"
  exit $((failures > 0))
fi

# builds
smoke=$3
. "$root/tools/wine-env.sh" "$build"
product="$build/app/Kavertin.exe"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Test publisher of the handbook" -addext "extendedKeyUsage=codeSigning" 2>/dev/null

# 1. Unsigned, the build's set: the program the tests ran, with its checksum.
"$release" --documents "$build_set" --output "$work/unsigned" >"$work/log" 2>&1 || { cat "$work/log"; fail "unsigned release"; }
grep -q "unsigned" "$work/log" || fail "the unsigned release does not say so"
for n in 1 2 3 4 5 6 7 8; do
  grep -qF "DOC$n   ${names[n - 1]}.doc" "$work/log" || fail "entry $n is not listed"
done
(cd "$work/unsigned" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS of the unsigned release"
cmp -s "$work/unsigned/Kavertin.exe" "$product" || fail "the unsigned release is not the tested program"
osslsigncode verify -in "$work/unsigned/Kavertin.exe" >/dev/null 2>&1 && fail "the unsigned release has a signature"

# 2. Signed with a PEM certificate and key: it verifies, and without its
# signature it is the tested program again, byte for byte.
"$release" --documents "$build_set" --certificate "$work/cert.pem" --key "$work/key.pem" \
  --output "$work/signed" \
  >"$work/log" 2>&1 || { cat "$work/log"; fail "signed release"; }
signed="$work/signed/Kavertin.exe"
(cd "$work/signed" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS of the signed release"
osslsigncode verify -in "$signed" -CAfile "$work/cert.pem" >"$work/verify" 2>&1 ||
  { cat "$work/verify"; fail "the signature does not verify"; }
grep -q "Test publisher of the handbook" "$work/verify" || fail "not signed by the test certificate"
grep -qi "sha256" "$work/verify" || fail "the signature's digest is not SHA-256"
grep -q "no time stamp" "$work/log" || fail "the release does not warn of the missing time stamp"
osslsigncode remove-signature -in "$signed" -out "$work/stripped.exe" >/dev/null 2>&1
cmp "$work/stripped.exe" "$product" || fail "the signed program without its signature differs"

# 3. A permuted set, signed from a password-protected PKCS#12 file: entry n
# carries the file named for entry n, which here holds another entry's text.
mkdir -p "$work/permuted" "$work/expected"
for n in 1 2 3 4 5 6 7 8; do
  cp "$build_set/${names[n % 8]}.doc" "$work/permuted/${names[n - 1]}.doc"
  cp "$work/permuted/${names[n - 1]}.doc" "$work/expected/$n.doc"
done
echo "a password of the test's" >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/id.pfx" \
  -passout "file:$work/password"
"$release" --documents "$work/permuted" --pfx "$work/id.pfx" --password-file "$work/password" \
  --output "$work/permuted-release" >"$work/log" 2>&1 || { cat "$work/log"; fail "permuted release"; }
grep -qF "a password of the test's" "$work/log" && fail "the password was printed"
program="$work/permuted-release/Kavertin.exe"
osslsigncode verify -in "$program" -CAfile "$work/cert.pem" >/dev/null 2>&1 ||
  fail "the PKCS#12-signed release does not verify"
cmp -s "$program" "$signed" && fail "the permuted release carries the build's documents"
expected=()
for n in 1 2 3 4 5 6 7 8; do expected+=("Z:$work/expected/$n.doc"); done
"$root/tools/wine-run" "$build" "$build/tests/product_image_test.exe" "Z:$program" "${expected[@]}" \
  --gtest_filter='ProgramImage.CarriesTheEightDocumentsByteForByte:ProgramHeaders.*' ||
  fail "the permuted release's resources"
"$root/tools/wine-run" "$build" "$smoke" "Z:$program" "${expected[@]}" ||
  fail "the signed permuted release does not run as it should"

[ "$failures" -eq 0 ] && echo "releases: unsigned, signed, and from a permuted set, all as built and tested"
exit $((failures > 0))
