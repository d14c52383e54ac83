#!/usr/bin/env bash
# The program's own code: its sections as they are in memory, less the
# resources that it carries (documents, window description with the cover,
# icon), and less the padding that page-aligned sections add to the file.
# Usage: size.sh PROGRAM DESCRIPTION
set -euo pipefail
program=$1 description=$2
total=$(wc -c <"$program")
# The copies that the build embedded, next to the description it made.
documents=$(cat "$(dirname "$description")"/documents/DOC[1-8].doc | wc -c)
described=$(wc -c <"$description")
icon=$(wc -c <"$(dirname "$description")/program.ico")
sections=$(i686-w64-mingw32-objdump -h "$program" | awk '/^ +[0-9]+ / { print $2, $3 }')
resources=$(awk '$1 == ".rsrc" { print $2 }' <<<"$sections")
resources=$((16#${resources:-0}))
echo "program file $total bytes: resources $resources (documents $documents, description with cover $described, icon $icon)"
code=0
echo "sections:"
while read -r name size; do
  printf '  %-9s %7d\n' "$name" "$((16#$size))"
  # .bss takes no room in the file; .rsrc is what the program carries.
  case $name in .bss | .rsrc) ;; *) code=$((code + 16#$size)) ;; esac
done <<<"$sections"
awk -v code="$code" 'BEGIN { printf "code %d bytes = %.1f KiB (target at most 384 KiB)\n", code, code / 1024 }'
