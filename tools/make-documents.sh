#!/usr/bin/env bash
# Turns the Markdown sources in resources/documents/source into the Word
# 97-2003 files that the program embeds, named after the buttons' captions
# (resources/documents/*.doc), through tools/lib/kavertin/documents/make.py.
# prepare.py makes the tables that come from the data and ties what must not
# break; pandoc makes OpenDocument text; LibreOffice (finish.py) gives it pages, footer,
# typeface, language, hyphenation, tables and contents, and saves it as .doc;
# proof.py then reads each file back as it is laid out and fails on a word
# cut without a hyphen, a contents entry with the wrong page, a column
# narrower than its longest word, hyphenation switched off, a form split
# across pages, a hyphenated heading, a hole at a page's foot, a group row
# alone at a foot, more than two hyphenated lines in a row, two tables with
# no text between them, or an amount not right-aligned. The committed files
# are replaced only when all eight pass. Building the program needs none of
# this: the .doc files are committed.
#   tools/make-documents.sh            all eight
#   tools/make-documents.sh --inspect  proofs the committed files
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kav_usage="usage: tools/make-documents.sh [--inspect]
  makes the eight .doc files from resources/documents/source, and proofs them;
  --inspect proofs the committed files only"
. "$root/tools/lib/usage.sh"
kav_help "$@"
case "$*" in
  '' | --inspect) ;;
  *) kav_wrong_usage "unknown arguments: $*" ;;
esac
out_dir="$root/resources/documents"

. "$root/tools/lib/install.sh"
. "$root/tools/lib/python.sh"
kav_install make-documents pandoc libreoffice-writer-nogui python3-uno python3-olefile \
  python3-fonttools hyphen-ru fonts-liberation2 poppler-utils antiword catdoc

if [ "${1:-}" = --inspect ]; then
  kav_python -m kavertin.documents.make --proof "$out_dir"/*.doc
  exit
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# All eight are made, proofed and checked in a work folder; only when every
# one passes do they, and the record of what they were made from, replace
# the committed ones.
kav_python -m kavertin.documents.make "$work"
kav_python "$root/tools/check-documents.py" --captions "$root/resources/nalog.dfm.in" "$work"
kav_python "$root/tests/documents/readers_agree.py" "$work"
kav_python -m kavertin.documents.make --install "$work" "$out_dir"
echo "make-documents: the eight documents are in $out_dir"
