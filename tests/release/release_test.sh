#!/usr/bin/env bash
# The release command, as a publisher uses it.
#   refusals BUILD_DIR          every wrong kind of file, picture, label,
#                               signing identity and output folder is refused
#                               by name before anything is built, and the
#                               output folder, with the publisher's own files
#                               in it, is left as it was
#   builds BUILD_DIR SMOKE_EXE WINDOW_TEST BROKEN_PROGRAM PLANTED_DLL FALLBACK_SEARCH
#                               an unsigned release of the build's set is the
#                               tested program; a signed one verifies and is
#                               the same program under its signature; PKCS#12
#                               files of every age sign; a permuted set,
#                               signed from a PKCS#12 file, lands entry by
#                               entry and runs; the publisher's release, with
#                               their cover, icon and disc, shows that cover,
#                               carries that icon, and leaves their files; one
#                               that fails late leaves the folder as it was
set -euo pipefail
trap 'echo "FAILED: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=$1 build=$2
release="$root/tools/release.sh"
# The documents that the tested build embeds: the committed set, or the
# folder that the build was configured with.
build_set=$(dirname "$(head -n 1 "$build/resources/documents.list")")
# And its cover and icon: ours, or the pictures it was configured with.
build_picture() { sed -n "s/^$1:FILEPATH=//p" "$build/CMakeCache.txt"; }
build_pictures=(--cover "$(build_picture KAVERTIN_COVER)" --icon "$(build_picture KAVERTIN_ICON)")
. "$root/tests/support/captions.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

. "$root/tests/release/output_folder.sh"

# A copy of the build's set, to spoil one file of.
fresh_set() {
  rm -rf "$work/set"
  mkdir -p "$work/set"
  for name in "${names[@]}"; do cp "$build_set/$name.doc" "$work/set/"; done
}

# The release refused, saying each fragment, with the output folder (an
# earlier release and the publisher's files, then spoilt by the command in
# $spoil, if any) left as it was.
refused_release() {  # NAME_OF_CASE FRAGMENT... -- ARGUMENTS...
  local case=$1 fragments=() fragment before
  shift
  while [ "$1" != -- ]; do fragments+=("$1"); shift; done
  shift
  rm -rf "$work/out"
  previous_release "$work/out/dist"
  (cd "$work/out/dist" && eval "${spoil:-}")
  before=$(fingerprint "$work/out")
  if "$release" --output "$work/out/dist" "$@" >"$work/log" 2>&1; then
    fail "$case: the release was made"
  fi
  for fragment in "${fragments[@]}"; do
    grep -qF -- "$fragment" "$work/log" ||
      fail "$case: no \"$fragment\" in: $(grep -E '^(release|documents|cover|icon):' "$work/log" | tail -n 3)"
  done
  [ "$(fingerprint "$work/out")" = "$before" ] || fail "$case: the output folder changed"
  echo "refused: $case"
}
refused() {  # NAME_OF_CASE EXPECTED_FRAGMENT... (after a fresh_set and a spoiling)
  local case=$1
  shift
  refused_release "$case" "$@" -- --documents "$work/set"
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

  # A set copied from a Mac, its names decomposed (NFD): the same names, so
  # the check takes it and lists the files under the names they have. Both
  # forms of one name side by side are refused, naming the entry.
  decomposed() { /usr/bin/python3 -c 'import sys, unicodedata; print(unicodedata.normalize("NFD", sys.argv[1]))' "$1"; }
  rm -rf "$work/mac" && mkdir "$work/mac"
  changed=0
  for name in "${names[@]}"; do
    mac_name=$(decomposed "$name.doc")
    [ "$mac_name" = "$name.doc" ] || changed=$((changed + 1))
    cp "$build_set/$name.doc" "$work/mac/$mac_name"
  done
  [ "$changed" -gt 0 ] || fail "no caption changes in NFD, so the Mac's set shows nothing"
  if /usr/bin/python3 "$root/tools/check-documents.py" --quiet --list "$work/mac.list" "$work/mac" 2>"$work/log"; then
    [ "$(sort "$work/mac.list")" = "$(find "$work/mac" -name '*.doc' | sort)" ] ||
      fail "the Mac's set is listed under other names: $(head -n 2 "$work/mac.list")"
    echo "taken: a set with decomposed names ($changed of 8 differ)"
  else
    fail "a set with decomposed names is refused: $(head -n 3 "$work/log")"
  fi
  fresh_set
  for name in "${names[@]}"; do
    mac_name=$(decomposed "$name.doc")
    [ "$mac_name" = "$name.doc" ] || { cp "$work/set/$name.doc" "$work/set/$mac_name"; break; }
  done
  refused "both forms of one name" "files named \"$name.doc\"" "composed in one and decomposed in another"

  # Everything wrong is said at once.
  fresh_set
  : >"$work/set/${names[0]}.doc"
  echo "text" >"$work/set/${names[4]}.doc"
  refused "two wrong files" "entry 1:" "entry 5:"

  refused_signing() {  # NAME ARGUMENTS...
    local case=$1
    shift
    refused_release "$case" -- "$@"
    echo "  ($(grep release: "$work/log" | tail -n 1))"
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
  refused_release "a PKCS#12 file that is text" "not a PKCS#12 file" -- \
    --pfx "$work/password" --password-file "$work/password"

  # An old-style file: certificates under RC2-40, as OpenSSL 1 and older
  # Windows wrote them. Where OpenSSL cannot load its legacy provider (here:
  # its modules looked for in an empty folder), it is named for what it is,
  # with how to convert it; a wrong password is still a wrong password.
  if openssl pkcs12 -export -legacy -inkey "$work/key1.pem" -in "$work/cert1.pem" \
       -out "$work/old.pfx" -passout "file:$work/password" 2>/dev/null; then
    mkdir -p "$work/no-modules"
    OPENSSL_MODULES="$work/no-modules" refused_release "an old-style PKCS#12 file, no legacy provider" \
      "is an old-style PKCS#12 file, encrypted with pbeWithSHA1And40BitRC2-CBC" \
      "openssl pkcs12 -legacy -in OLD.pfx -nodes | openssl pkcs12 -export -out NEW.pfx" -- \
      --pfx "$work/old.pfx" --password-file "$work/password"
    grep -q "wrong password" "$work/log" && fail "the old-style file was taken for a wrong password"
    OPENSSL_MODULES="$work/no-modules" refused_release "an old-style PKCS#12 file, wrong password" \
      "cannot open $work/old.pfx: wrong password" -- \
      --pfx "$work/old.pfx" --password-file "$work/wrong-password"
  else
    echo "SKIPPED: old-style PKCS#12 refusals: this OpenSSL has no legacy provider to write one with" >&2
  fi

  # The output folder: a file in the place of one that the release writes,
  # which no release made, is named; nothing is built, nothing is touched.
  spoil='echo "the publisher'"'"'s own program" >Kavertin.exe' \
    refused_release "a Kavertin.exe of the publisher's" \
      "\"$work/out/dist/Kavertin.exe\" was not made by a release" -- --documents "$build_set"
  spoil='sha256sum "Мои заметки.txt" >SHA256SUMS' \
    refused_release "a SHA256SUMS of the publisher's" \
      "\"$work/out/dist/SHA256SUMS\" was not written by a release" -- --documents "$build_set"
  spoil='echo "a disc of the publisher'"'"'s" >Kavertin.iso' \
    refused_release "a Kavertin.iso of the publisher's, with --disc" \
      "\"$work/out/dist/Kavertin.iso\" was not made by a release" -- --documents "$build_set" --disc
  spoil='mv Kavertin.exe elsewhere.exe && ln -s elsewhere.exe Kavertin.exe' \
    refused_release "a Kavertin.exe that is a link to the earlier release" \
      "\"$work/out/dist/Kavertin.exe\" was not made by a release" -- --documents "$build_set"
  spoil='cd .. && rm -rf dist && echo "a file" >dist' \
    refused_release "an output that is a file" "the output $work/out/dist is not a folder" -- \
      --documents "$build_set"

  # The cover, the icon and the disc's label: the wrong ones named.
  printf 'Обложка: см. макет\n' >"$work/cover.txt"
  convert -size 64x64 xc:navy "$work/icon.jpg"
  refused_release "a text file as the cover" "cover: \"$work/cover.txt\" is plain text" -- \
    --documents "$build_set" --cover "$work/cover.txt"
  refused_release "a JPEG as the icon" \
    "icon: \"$work/icon.jpg\" is a JPEG picture; the icon is made from a PNG or ICO picture" -- \
    --documents "$build_set" --icon "$work/icon.jpg"
  refused_release "a missing cover" "no such cover picture: $work/none.png" -- --cover "$work/none.png"
  for label in handbook "A LABEL" KAVERTIN_HANDBOOK_2013 ""; do
    refused_release "the disc label \"$label\"" "--label \"$label\": a disc's label here is 1 to 16" -- \
      --disc --label "$label"
  done
  [ "$failures" -eq 0 ] && echo "every wrong kind refused by name, the output left as it was"
  exit $((failures > 0))
fi

# builds
smoke=$3 window_test=$4 broken_program=$5 planted_library=$6 fallback_search=$7
. "$root/tools/lib/wine-env.sh" "$build"
product="$build/app/Kavertin.exe"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Test publisher of the handbook" -addext "extendedKeyUsage=codeSigning" 2>/dev/null

# 1. Unsigned, the build's set: the program the tests ran, with its checksum.
"$release" --documents "$build_set" "${build_pictures[@]}" --output "$work/unsigned" >"$work/log" 2>&1 || { cat "$work/log"; fail "unsigned release"; }
grep -q "unsigned" "$work/log" || fail "the unsigned release does not say so"
for n in 1 2 3 4 5 6 7 8; do
  grep -qF "DOC$n   ${names[n - 1]}.doc" "$work/log" || fail "entry $n is not listed"
done
(cd "$work/unsigned" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS of the unsigned release"
cmp -s "$work/unsigned/Kavertin.exe" "$product" || fail "the unsigned release is not the tested program"
osslsigncode verify -in "$work/unsigned/Kavertin.exe" >/dev/null 2>&1 && fail "the unsigned release has a signature"

# 2. Signed with a PEM certificate and key: it verifies, and without its
# signature it is the tested program again, byte for byte.
"$release" --documents "$build_set" "${build_pictures[@]}" \
  --certificate "$work/cert.pem" --key "$work/key.pem" --output "$work/signed" \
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

# 3. Signed from PKCS#12 files of every age, each read as its tool wrote it:
# AES-256 as OpenSSL 3 writes it, 3DES as older Windows exports it, and
# RC2-40 as OpenSSL 1 did, which takes OpenSSL's legacy provider. Each
# output folder holds a disc image of the publisher's own, which a release
# without --disc leaves as it is.
echo "a password of the test's" >"$work/password"
legacy=$(openssl list -providers -provider legacy >/dev/null 2>&1 && echo yes || true)
while read -r kind options; do
  if [ "$kind" = rc2-40 ] && [ -z "$legacy" ]; then
    echo "SKIPPED: a release signed from an RC2-40 PKCS#12 file: this OpenSSL has no legacy provider" >&2
    continue
  fi
  # shellcheck disable=SC2086 # the options are words
  openssl pkcs12 -export $options -inkey "$work/key.pem" -in "$work/cert.pem" \
    -out "$work/$kind.pfx" -passout "file:$work/password"
  mkdir -p "$work/$kind"
  echo "the publisher's own disc" >"$work/$kind/Kavertin.iso"
  "$release" --documents "$build_set" "${build_pictures[@]}" --pfx "$work/$kind.pfx" \
    --password-file "$work/password" --output "$work/$kind" >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "release signed from a PKCS#12 file with $kind"; continue; }
  osslsigncode verify -in "$work/$kind/Kavertin.exe" -CAfile "$work/cert.pem" >/dev/null 2>&1 ||
    fail "the release signed from a PKCS#12 file with $kind does not verify"
  osslsigncode remove-signature -in "$work/$kind/Kavertin.exe" -out "$work/$kind-stripped.exe" \
    >/dev/null 2>&1 || fail "the signature of the release signed with $kind cannot be removed"
  cmp -s "$work/$kind-stripped.exe" "$product" || fail "the release signed with $kind is not the tested program"
  [ "$(cat "$work/$kind/Kavertin.iso")" = "the publisher's own disc" ] ||
    fail "the release signed with $kind touched the publisher's Kavertin.iso"
  [ "$kind" != rc2-40 ] || grep -q "old-style PKCS#12 file (pbeWithSHA1And40BitRC2-CBC): read with OpenSSL's legacy provider" "$work/log" ||
    fail "the release does not say that it read an old-style file"
  echo "signed from a PKCS#12 file with $kind"
done <<'KINDS'
aes-256
3des -certpbe PBE-SHA1-3DES -keypbe PBE-SHA1-3DES -macalg sha1
rc2-40 -legacy
KINDS

# 4. A permuted set, signed from a password-protected PKCS#12 file: entry n
# carries the file named for entry n, which here holds another entry's text.
mkdir -p "$work/permuted" "$work/expected"
for n in 1 2 3 4 5 6 7 8; do
  cp "$build_set/${names[n % 8]}.doc" "$work/permuted/${names[n - 1]}.doc"
  cp "$work/permuted/${names[n - 1]}.doc" "$work/expected/$n.doc"
done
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
"$root/tools/wine-run.sh" "$build" "$build/tests/product_image_test.exe" "Z:$program" "${expected[@]}" \
  --gtest_filter='ProgramImage.CarriesTheEightDocumentsByteForByte:ProgramHeaders.*' ||
  fail "the permuted release's resources"
"$root/tools/wine-run.sh" "$build" "$smoke" "Z:$program" "${expected[@]}" ||
  fail "the signed permuted release does not run as it should"

# 5. The publisher's release: their documents, their cover and icon, a disc,
# signed, into a folder that holds an earlier release and files of their own.
publisher="$work/publisher"
previous_release "$publisher"
own_files() { (cd "$publisher" && sha256sum "Мои заметки.txt" "черновики/cover draft.png"); }
own_before=$(own_files)
# A cover three times the window's size, nothing like ours; an icon of
# quarters, one of them clear.
convert -size 1065x1491 gradient:'#f0e0a0'-'#602010' -fill '#103070' -draw 'circle 532,600 532,300' \
  -fill white -draw 'rectangle 100,1100 965,1300' "$work/cover.png"
convert -size 256x256 xc:none -fill '#ff0000' -draw 'rectangle 0,0 127,127' \
  -fill '#0000ff' -draw 'rectangle 128,0 255,127' -fill '#ffff00' -draw 'rectangle 0,128 127,255' \
  "$work/icon.png"
publisher_release=("$release" --documents "$work/permuted" --cover "$work/cover.png" --icon "$work/icon.png"
  --disc --label HANDBOOK_2013 --certificate "$work/cert.pem" --key "$work/key.pem" --output "$publisher")
"${publisher_release[@]}" >"$work/log" 2>&1 || { cat "$work/log"; fail "the publisher's release"; }
program="$publisher/Kavertin.exe"
grep -qF "cover: \"$work/cover.png\" (PNG, 1065 x 1491) made into the window's 355 x 497 JPEG" "$work/log" ||
  fail "the publisher's cover is not listed"
grep -qF "icon: \"$work/icon.png\" (PNG) made into one 32 x 32 image in 16 colours" "$work/log" ||
  fail "the publisher's icon is not listed"
[ "$(own_files)" = "$own_before" ] || fail "the publisher's own files changed"
(cd "$publisher" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS of the publisher's release"
[ "$(cut -d' ' -f3 "$publisher/SHA256SUMS" | tr '\n' ' ')" = "Kavertin.exe Kavertin.iso " ] ||
  fail "SHA256SUMS lists $(cut -d' ' -f3 "$publisher/SHA256SUMS" | tr '\n' ' ')"
osslsigncode verify -in "$program" -CAfile "$work/cert.pem" >/dev/null 2>&1 ||
  fail "the publisher's release does not verify"
"$root/tools/wine-run.sh" "$build" "$build/tests/product_image_test.exe" "Z:$program" "${expected[@]}" ||
  fail "the publisher's release's resources"

# Its icon: the one made from their picture, pixel for pixel.
"$root/tools/make-cover.sh" --from "$work/cover.png" "$work/expected-cover.jpg" >/dev/null
/usr/bin/python3 "$root/tools/make-icon.py" --from "$work/icon.png" "$work/expected-icon.ico" >/dev/null
wrestool -x --type=14 --name=MAINICON "$program" >"$work/carried.ico"
differing=$(compare -metric AE "ico:$work/carried.ico" "ico:$work/expected-icon.ico" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the program's icon differs from the publisher's in $differing pixels"
# Its window: the box shows their cover as made, scaled by the window's rule.
"$root/tools/wine-run.sh" "$build" "$window_test" "Z:$program" "Z:$work/expected-cover.jpg" \
  "Z:$broken_program" "Z:$planted_library" "Z:$fallback_search" \
  --gtest_filter=MainWindow.CoverIsDrawnNearestNeighbourIntoTheTopLeftOfItsBox ||
  fail "the publisher's release does not show their cover"

# The disc, read back with the tool that made it, through its Joliet names
# as Windows reads them: the three files, the release's program byte for
# byte, and an autorun.inf that names the program, its icon and the label.
iso="$publisher/Kavertin.iso"
listed=$(xorriso -read_fs norock -indev "$iso" -find / -type f 2>/dev/null | tr '\n' ' ')
[ "$listed" = "'/Kavertin.exe' '/SHA256SUMS' '/autorun.inf' " ] || fail "the disc holds $listed"
mkdir "$work/disc"
xorriso -read_fs norock -osirrox on -indev "$iso" -extract / "$work/disc" >/dev/null 2>&1 ||
  fail "the disc's files cannot be read back"
cmp -s "$work/disc/Kavertin.exe" "$program" || fail "the disc's program is not the release's"
(cd "$work/disc" && sha256sum -c --quiet SHA256SUMS) || fail "the disc's SHA256SUMS"
[ "$(cat "$work/disc/autorun.inf")" = $'[autorun]\r\nopen=Kavertin.exe\r\nicon=Kavertin.exe,0\r\nlabel=HANDBOOK_2013\r' ] ||
  fail "the disc's autorun.inf says: $(cat -A "$work/disc/autorun.inf")"
xorriso -indev "$iso" -pvd_info 2>/dev/null | grep -qx 'Volume Id    : HANDBOOK_2013' ||
  fail "the disc is not labelled HANDBOOK_2013"
# The label that Windows shows: the Joliet volume descriptor's, in UCS-2.
/usr/bin/python3 - "$iso" <<'PYTHON' || fail "the disc has no Joliet label HANDBOOK_2013"
import sys
image = open(sys.argv[1], 'rb').read()
for sector in range(16, 32):
    descriptor = image[2048 * sector:2048 * (sector + 1)]
    if descriptor[:6] == b'\2CD001' and descriptor[88:91] in (b'%/@', b'%/C', b'%/E'):
        sys.exit(descriptor[40:72].decode('utf-16-be').rstrip() != 'HANDBOOK_2013')
sys.exit(1)
PYTHON

# 6. The same release failing late, when the time-stamp server cannot be
# reached, after the build: the folder is exactly as it was.
before=$(fingerprint "$publisher")
if "${publisher_release[@]}" --timestamp http://127.0.0.1:9/ >"$work/log" 2>&1; then
  fail "a release with a time-stamp server that cannot be reached was made"
fi
grep -q "signing failed" "$work/log" || fail "the late failure was not at signing: $(tail -n 3 "$work/log")"
[ "$(fingerprint "$publisher")" = "$before" ] || fail "the failed release changed the output folder"

# 7. Again without --disc: the earlier release's disc image, which holds the
# earlier program, goes; the publisher's files stay.
without_disc=()
for argument in "${publisher_release[@]}"; do [ "$argument" = --disc ] || without_disc+=("$argument"); done
"${without_disc[@]}" >"$work/log" 2>&1 || { cat "$work/log"; fail "the release without a disc"; }
[ ! -e "$publisher/Kavertin.iso" ] || fail "the earlier release's disc image was left beside a new program"
grep -q "removed the earlier release's $publisher/Kavertin.iso" "$work/log" || fail "the removal is not said"
[ "$(own_files)" = "$own_before" ] || fail "the publisher's own files changed"

# 8. A disk too small for the program: the copies in the making fail, and
# are gone again, with the folder the release made for them; an existing
# folder there is exactly as it was.
small="$work/small-disk"
mkdir "$small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m tmpfs "$small" 2>/dev/null; then
  trap 'umount "$small" 2>/dev/null || true; rm -rf "$work"' EXIT
  previous_release "$small/existing"
  before=$(fingerprint "$small")
  for folder in existing new/dist; do
    if "$release" --documents "$build_set" "${build_pictures[@]}" --output "$small/$folder" \
         >"$work/log" 2>&1; then
      fail "a release onto a disk too small for it was made"
    fi
    grep -q "cannot write into $small/$folder; it is as it was" "$work/log" ||
      fail "the full disk is not said: $(tail -n 2 "$work/log")"
    [ "$(fingerprint "$small")" = "$before" ] || fail "the full disk's folders changed: $(ls -AR "$small")"
  done
else
  echo "SKIPPED: a release onto a full disk: a small file system can be mounted only as root" >&2
fi

[ "$failures" -eq 0 ] &&
  echo "releases: unsigned, signed from every kind of identity, from a permuted set, and the publisher's with cover, icon and disc, all as built and tested"
exit $((failures > 0))
