# Sourced by release.sh: what a release may do in its output folder. It
# writes Kavertin.exe, SHA256SUMS and, with a disc, Kavertin.iso, and
# replaces such a file only if a release made it: the SHA256SUMS beside it
# is one that a release wrote, and lists it with its checksum. Every other
# file in the folder is left as it is.

# A SHA256SUMS as a release writes it: only the release's own files.
written_by_release() {  # SUMS
  [ -f "$1" ] && [ ! -L "$1" ] && [ -s "$1" ] &&
    ! grep -qvxE '[0-9a-f]{64}  Kavertin\.(exe|iso)' "$1"
}

made_by_release() {  # OUTPUT NAME
  local file="$1/$2" listed
  [ -f "$file" ] && [ ! -L "$file" ] && written_by_release "$1/SHA256SUMS" || return 1
  listed=$(awk -v name="$2" '$2 == name { print $1 }' "$1/SHA256SUMS")
  [ -n "$listed" ] && [ "$listed" = "$(sha256sum <"$file" | cut -d' ' -f1)" ]
}

present() { [ -e "$1" ] || [ -L "$1" ]; }

# Stops, naming the file, when the folder holds something in the place of a
# file that the release writes (NAMES) and no release made it.
check_output() {  # OUTPUT NAMES...
  local output=$1 name
  shift
  present "$output" || return 0
  [ -d "$output" ] || fail "the output $output is not a folder; nothing was done"
  if present "$output/SHA256SUMS" && ! written_by_release "$output/SHA256SUMS"; then
    fail "\"$output/SHA256SUMS\" was not written by a release, and the release would" \
      "replace it: move it away, or give another --output; nothing was done"
  fi
  for name in "$@"; do
    [ "$name" != SHA256SUMS ] && present "$output/$name" || continue
    made_by_release "$output" "$name" ||
      fail "\"$output/$name\" was not made by a release (the SHA256SUMS beside it does" \
        "not list it with its checksum), and the release would replace it: move it away," \
        "or give another --output; nothing was done"
  done
}

# Copies the files in beside their places, then renames each into its place:
# until the renames, the folder holds only hidden copies in the making,
# which cleanup_output removes. Each file that a rename replaces is kept
# first, as a hard link (or copy) in a hidden folder of the release's own;
# when a later rename fails, the
# files already renamed are put back as they were, so that a release either
# puts all its files in place or leaves the folder as it was. An earlier
# release's disc image, when this one makes none, is removed: it holds the
# earlier program.
staged=() kept=() renamed=() made_output="" keep_folder=""
replace_products() {  # FROM OUTPUT NAMES...
  local from=$1 output=$2 name copy keep
  shift 2
  if ! present "$output"; then
    local top=$output
    while ! present "$(dirname "$top")"; do top=$(dirname "$top"); done
    mkdir -p "$output" || fail "cannot make the folder $output"
    made_output=$top
  fi
  local stale_disc=""
  if [[ " $* " != *" Kavertin.iso "* ]] && made_by_release "$output" Kavertin.iso; then
    stale_disc="$output/Kavertin.iso"
  fi
  for name in "$@"; do
    copy=$(mktemp "$output/.$name.XXXXXX") || fail "cannot write into $output; it is as it was"
    staged+=("$copy")
    cp "$from/$name" "$copy" && chmod --reference="$from/$name" "$copy" ||
      fail "cannot write into $output; it is as it was"
    keep=""
    if present "$output/$name"; then
      [ -n "$keep_folder" ] || keep_folder=$(mktemp -d "$output/.earlier.XXXXXX") ||
        fail "cannot write into $output; it is as it was"
      keep="$keep_folder/$name"
      ln "$output/$name" "$keep" 2>/dev/null || cp -p "$output/$name" "$keep" ||
        fail "cannot write into $output; it is as it was"
    fi
    kept+=("$keep")
  done
  local n=0
  for name in "$@"; do
    if ! mv -f "${staged[n]}" "$output/$name"; then
      put_back "$output" "${renamed[@]}" ||
        fail "could not put $name in its place in $output, nor every earlier file back (above)"
      fail "could not put $name in its place in $output; it is as it was"
    fi
    renamed+=("$name")
    n=$((n + 1))
  done
  drop_kept
  staged=() renamed=() made_output=""
  if [ -n "$stale_disc" ]; then
    rm -f "$stale_disc"
    echo "release: removed the earlier release's $stale_disc, which held the earlier program"
  fi
}

# Undoes the renames of NAMES: the earlier file back in its place, or none
# where there was none. Says what it could not put back, and then fails.
put_back() {  # OUTPUT NAMES...
  local output=$1 name n=0 status=0
  shift
  for name in "$@"; do
    if [ -n "${kept[n]}" ]; then
      # Left where it is when it cannot be moved: it is the only copy.
      mv -f "${kept[n]}" "$output/$name" || {
        echo "release: could not put the earlier $name back; it is ${kept[n]}" >&2
        status=1
      }
      kept[n]=""
    elif ! rm -f "$output/$name"; then
      status=1
    fi
    n=$((n + 1))
  done
  return "$status"
}

drop_kept() {
  local keep
  for keep in "${kept[@]}"; do [ -z "$keep" ] || rm -f "$keep"; done
  kept=()
  # A copy that could not be put back stays, and its folder with it: rmdir
  # removes only an empty folder.
  [ -z "$keep_folder" ] || rmdir "$keep_folder" 2>/dev/null || true
  keep_folder=""
}

cleanup_output() {
  [ ${#staged[@]} -eq 0 ] || rm -f "${staged[@]}"
  drop_kept
  # Only folders that this release made and that are empty again.
  [ -z "$made_output" ] || find "$made_output" -depth -type d -empty -delete 2>/dev/null || true
}
