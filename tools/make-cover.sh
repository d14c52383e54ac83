#!/usr/bin/env bash
# The cover shown in the window: a 355 x 497 baseline JFIF JPEG with three
# colour components.
#   make-cover.sh                    draws ours: resources/cover/cover.jpg
#   make-cover.sh --from PICTURE OUT makes it from a publisher's JPEG or PNG
#                                    of any size (cover_from_picture below)
#   make-cover.sh --text             prints our cover's lettering
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/make-cover.sh [--from PICTURE OUT | --text]
  without arguments, draws ours into resources/cover/cover.jpg;
  --from makes the window's cover OUT from a publisher's JPEG or PNG;
  --text prints our cover's lettering, a line each"
. "$root/tools/lib/usage.sh"
kav_help "$@"
out="$root/resources/cover/cover.jpg"
fail() { echo "$*" >&2; exit 1; }
# ImageMagick's first complaint in FILE, without its prefix and source place.
first_complaint() {
  local line
  line=$(head -n 1 "$1")
  line=${line#convert: }
  line=${line%% \`*}
  [ "$line" != "no images defined" ] || line="no image can be read from it"
  echo "$line"
}

# The window scales the cover once more, nearest-neighbour, into its box:
# a picture must reach it at 355 x 497, filtered down (Lanczos, in linear
# light, so that fine detail averages to its true brightness). One close to
# those proportions (within 5 %) is fitted exactly; any other is shown whole
# between white bands, and a warning says so.
cover_from_picture() {  # PICTURE OUT
  local picture=$1 target=$2 decoder width height
  command -v convert >/dev/null || fail "cover: ImageMagick's convert is needed (Debian: imagemagick)"
  decoder=$(/usr/bin/python3 "$root/tools/check-picture.py" cover "$picture") || exit 1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Under a plain name, with the decoder named: ImageMagick reads nothing
  # into the name, and no other coder is tried on the bytes.
  cp "$picture" "$work/picture"
  local source="${decoder/ready/JPEG}:$work/picture[0]"
  # A damaged file may decode with only a warning: that too is refused.
  if ! read -r width height < <(convert "$source" -auto-orient -format '%w %h\n' info: 2>"$work/errors") ||
     [ -s "$work/errors" ]; then
    fail "cover: \"$picture\" is a damaged ${decoder/ready/JPEG} picture: $(first_complaint "$work/errors")"
  fi
  if [ "$decoder" = ready ]; then
    cp "$picture" "$target"
    echo "cover: \"$picture\" is the window's 355 x 497 JPEG already; embedded as it is"
    return
  fi
  # The proportion against the window's, in thousandths.
  local ratio=$((1000 * width * 497 / (height * 355))) fit shown
  if [ "$ratio" -ge 950 ] && [ "$ratio" -le 1050 ]; then
    fit=(-resize '355x497!')
    shown="355 x 497"
  else
    fit=(-resize 355x497)
    if [ "$ratio" -gt 1000 ]; then
      shown="355 x $((height * 355 / width)) between white bands above and below it"
    else
      shown="$((width * 497 / height)) x 497 between white bands left and right of it"
    fi
    local shape="far from the window's 355 x 497 proportions"
    [ "$height" -gt "$width" ] || shape="not portrait"
    echo "cover: warning: \"$picture\" ($width x $height) is $shape; the window shows it whole, $shown" >&2
  fi
  [ "$width" -ge 355 ] || [ "$height" -ge 497 ] ||
    echo "cover: warning: \"$picture\" ($width x $height) is smaller than the window's 355 x 497 picture: it is enlarged, and looks soft" >&2
  convert "$source" -auto-orient -background white -alpha remove -alpha off \
    -colorspace sRGB -colorspace RGB -filter Lanczos "${fit[@]}" -colorspace sRGB \
    -gravity center -extent 355x497 \
    -strip -type TrueColor -interlace none -sampling-factor 2x2 -quality 90 \
    "JPEG:$work/cover.jpg" 2>"$work/errors" ||
    fail "cover: \"$picture\" cannot be converted: $(first_complaint "$work/errors")"
  [ "$(/usr/bin/python3 "$root/tools/check-picture.py" cover "$work/cover.jpg")" = ready ] ||
    fail "cover: the picture made from \"$picture\" is not the window's kind of JPEG"
  mv "$work/cover.jpg" "$target"
  echo "cover: \"$picture\" ($decoder, $width x $height) made into the window's 355 x 497 JPEG ($(wc -c <"$target") bytes)"
}

# Our cover's lettering, a line each, top to bottom: every line is drawn
# large and bold enough to read where the window shows it, at 153 x 214
# (nearest-neighbour from 355 x 497), as the suite's OCR check reads it. The
# product's name is the window's title, read from the window description.
. "$root/tools/lib/python.sh"
product_name() {
  kav_python -m kavertin.button_captions "$root/resources/nalog.dfm.in" --form-caption
}
cover_lines() {
  local name
  name=$(product_name) || exit 1
  printf '%s\n' 'СПРАВОЧНИК' 'БУХГАЛТЕРА' "$name" 'Учётная политика' 'и формы' '8 ДОКУМЕНТОВ' '2013'
}

if [ "${1:-}" = --text ]; then
  [ $# -eq 1 ] || kav_wrong_usage "--text takes no argument"
  cover_lines
  exit 0
fi
if [ "${1:-}" = --from ]; then
  [ $# -eq 3 ] || kav_wrong_usage "--from takes a picture and an output file"
  cover_from_picture "$2" "$3"
  exit 0
fi
[ $# -eq 0 ] || kav_wrong_usage "unknown argument: $1"

. "$root/tools/lib/install.sh"
kav_install cover imagemagick fonts-dejavu-core

fonts=/usr/share/fonts/truetype/dejavu
serif_bold="$fonts/DejaVuSerif-Bold.ttf"
sans_bold="$fonts/DejaVuSans-Bold.ttf"
gold='#d9b45a'
cream='#f3ead2'
mapfile -t line < <(cover_lines)
[ "${#line[@]}" -eq 7 ] || fail "cover: the lettering was not read"

# Strokes of 3 pixels and more survive the window's nearest-neighbour
# scaling by 153/355; no line is set smaller than 26 points.
convert -size 355x497 gradient:'#0f2f52'-'#06182c' \
  -fill none -stroke "$gold" -strokewidth 3 -draw 'rectangle 12,12 342,484' \
  -stroke none -fill "$gold" -font "$sans_bold" -pointsize 30 -kerning 2 \
  -gravity north -annotate +0+30 "${line[0]}" -annotate +0+66 "${line[1]}" \
  -stroke none -fill '#1d4a7a' -draw 'circle 177,170 177,118' \
  -fill none -stroke "$gold" -strokewidth 3 -draw 'circle 177,170 177,118' \
  -stroke none -fill "$cream" -draw 'rectangle 145,180 159,204' \
  -draw 'rectangle 165,166 179,204' -fill "$gold" -draw 'rectangle 185,148 199,204' \
  -fill none -stroke "$cream" -strokewidth 3 -draw 'line 138,206 216,206' \
  -stroke none -fill white -font "$serif_bold" -pointsize 44 -kerning 3 \
  -gravity north -annotate +0+238 "${line[2]}" \
  -fill "$gold" -draw 'rectangle 70,300 285,302' \
  -fill "$cream" -font "$sans_bold" -pointsize 26 -kerning 0 \
  -gravity north -annotate +0+314 "${line[3]}" -annotate +0+348 "${line[4]}" \
  -fill "$gold" -kerning 1 -gravity south -annotate +0+66 "${line[5]}" \
  -fill "$cream" -annotate +0+28 "${line[6]}" \
  -strip -colorspace sRGB -type TrueColor -interlace none \
  -sampling-factor 2x2 -quality 90 "JPEG:$out"
identify "$out"
