#!/usr/bin/env bash
# sections-cli render and the file system, in a directory of the run's own that is removed at
# its end. Usage: file_writes.sh CASE CLI
#   raw_name          a name that is not UTF-8 is written as given, and no other file
#   full_file_system  a file system too small for the picture: exit 1 with the reason, the old
#                     file kept, no partial file left; runs in a mount namespace of its own,
#                     as a user namespace's root where the caller is not root (skipped where
#                     neither can be had)
set -euo pipefail
case=$1 cli=$2

fail() { echo "$*" >&2; exit 1; }
only_file() {
  local names
  names=$(cd "$dir" && ls -A)
  [ "$names" = "$1" ] || fail "$dir holds '$names', expected only '$1'"
}

case $case in
  raw_name)
    dir=$(mktemp -d --tmpdir sections-cli-test.XXXXXX)
    trap 'rm -rf "$dir"' EXIT
    name=$'r\xff\xfe.png'
    "$cli" render --scale 2 -o "$dir/$name"
    only_file "$name"
    ;;
  full_file_system)
    if [ "${SECTIONS_PRIVATE_MOUNT:-}" != 1 ]; then
      unshare=(unshare -m)
      [ "$(id -u)" -eq 0 ] || unshare=(unshare -r -m)
      "${unshare[@]}" true 2>/dev/null ||
        { echo "no mount namespace of our own (${unshare[*]} fails): skipped"; exit 77; }
      dir=$(mktemp -d --tmpdir sections-cli-test.XXXXXX)
      status=0
      SECTIONS_PRIVATE_MOUNT=1 SECTIONS_DIR=$dir "${unshare[@]}" bash "$0" "$@" || status=$?
      rmdir "$dir"
      exit $status
    fi
    dir=$SECTIONS_DIR
    # Two pages: room for the old file, not for the picture (about 11 KB).
    mount -t tmpfs -o size=8k tmpfs "$dir" || { echo "cannot mount a tmpfs: skipped"; exit 77; }
    echo old > "$dir/box.png"
    status=0
    err=$("$cli" render --scale 5 -o "$dir/box.png" 2>&1) || status=$?
    [ $status -eq 1 ] || fail "exit status $status, expected 1"
    grep -qxF "sections-cli: cannot write '$dir/box.png': No space left on device" <<< "$err" ||
      fail "standard error: $err"
    [ "$(cat "$dir/box.png")" = old ] || fail "the old file was changed"
    only_file box.png
    ;;
  *) fail "unknown case $case" ;;
esac
