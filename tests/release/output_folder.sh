# Sourced by the release's tests: an output folder holding an earlier release
# and files of the publisher's own, and its fingerprint: every name, kind,
# mode and content in it.
previous_release() {  # FOLDER
  rm -rf "$1"
  mkdir -p "$1/черновики"
  echo "an earlier release" >"$1/Kavertin.exe"
  (cd "$1" && sha256sum Kavertin.exe >SHA256SUMS)
  echo "the publisher's own notes" >"$1/Мои заметки.txt"
  echo "a draft of the cover" >"$1/черновики/cover draft.png"
}
fingerprint() {  # FOLDER
  (cd "$1" && find . -printf '%y %m %p %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
