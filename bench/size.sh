#!/usr/bin/env bash
# The program's own code: the program file less what it carries (documents,
# window description with the cover, icon). Usage: size.sh PROGRAM DESCRIPTION
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1 description=$2
total=$(wc -c <"$program")
# The copies that the build embedded, next to the description it made.
documents=$(cat "$(dirname "$description")"/documents/DOC[1-8].doc | wc -c)
described=$(wc -c <"$description")
icon=$(wc -c <"$root/resources/icon/mainicon.ico")
code=$((total - documents - described - icon))
echo "program file $total bytes: documents $documents, description with cover $described, icon $icon"
awk -v code="$code" 'BEGIN { printf "code %d bytes = %.1f KiB (target at most 128 KiB)\n", code, code / 1024 }'
echo "sections:"
i686-w64-mingw32-objdump -h "$program" | awk '/^ +[0-9]+ / { print $2, $3 }' |
  while read -r name size; do printf '  %-9s %7d\n' "$name" "$((16#$size))"; done
