#!/usr/bin/env bash
# Draws the handbook cover shown in the window: resources/cover/cover.jpg,
# a 355 x 497 baseline JFIF JPEG with three colour components.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/resources/cover/cover.jpg"

need=()
command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick || need+=(imagemagick)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf ] || need+=(fonts-dejavu-core)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

fonts=/usr/share/fonts/truetype/dejavu
serif_bold="$fonts/DejaVuSerif-Bold.ttf"
serif="$fonts/DejaVuSerif.ttf"
sans="$fonts/DejaVuSans.ttf"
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
  -gravity north -annotate +0+250 'Тарвеника' \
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
