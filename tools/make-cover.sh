#!/usr/bin/env bash
# The cover shown in the window: a 355 x 497 baseline JFIF JPEG with three
# colour components.
#   make-cover.sh                    draws ours: resources/cover/cover.jpg
#   make-cover.sh --from PICTURE OUT makes it from a publisher's JPEG or PNG
#                                    of any size (cover_from_picture below)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/make-cover.sh [--from PICTURE OUT]
  without arguments, draws ours into resources/cover/cover.jpg;
  --from makes the window's cover OUT from a publisher's JPEG or PNG"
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
serif="$fonts/DejaVuSerif.ttf"
sans="$fonts/DejaVuSans.ttf"
# The product's name, as the window's title gives it.
name=$(PYTHONPATH="$root/tools/lib" /usr/bin/python3 -m kavertin.button_captions "$root/resources/nalog.dfm.in" --form-caption)
gold='#d9b45a'
cream='#f3ead2'

convert -size 355x497 gradient:'#0f2f52'-'#06182c' \
  -fill none -stroke "$gold" -strokewidth 2 -draw 'rectangle 14,14 340,482' \
  -strokewidth 1 -draw 'rectangle 20,20 334,476' \
  -stroke none -fill "$gold" -font "$sans" -pointsize 11 -kerning 3 \
  -gravity north -annotate +0+42 'СПРАВОЧНИК БУХГАЛТЕРА' \
  -fill none -stroke "$gold" -strokewidth 1 -draw 'line 110,66 245,66' \
  -stroke none -fill '#1d4a7a' -draw 'circle 177,160 177,96' \
  -fill none -stroke "$gold" -strokewidth 2 -draw 'circle 177,160 177,96' \
  -stroke none -fill "$cream" -draw 'rectangle 140,176 154,200' \
  -draw 'rectangle 160,160 174,200' -draw 'rectangle 180,140 194,200' \
  -fill "$gold" -draw 'rectangle 200,124 214,200' \
  -fill none -stroke "$cream" -strokewidth 2 -draw 'line 132,202 222,202' \
  -draw 'polyline 140,170 167,150 187,132 212,114' \
  -stroke none -fill white -font "$serif_bold" -pointsize 40 -kerning 1 \
  -gravity north -annotate +0+250 "$name" \
  -fill "$gold" -draw 'rectangle 80,308 275,309' \
  -fill "$cream" -font "$serif" -pointsize 15 -kerning 0 \
  -gravity north -annotate +0+324 'Учётная политика,' \
  -annotate +0+346 'стандарты и формы' \
  -annotate +0+368 'первичных документов' \
  -fill "$gold" -font "$sans" -pointsize 11 -kerning 2 \
  -gravity south -annotate +0+62 'ВОСЕМЬ ДОКУМЕНТОВ НА ДИСКЕ' \
  -fill "$cream" -pointsize 12 -kerning 1 -annotate +0+38 '2013' \
  -strip -colorspace sRGB -type TrueColor -interlace none \
  -sampling-factor 2x2 -quality 90 "JPEG:$out"
identify "$out"
