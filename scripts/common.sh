# Shared by the scripts: sourced, not run.

# Configures the build tree $1 with Ninja and the CMake options in the array options, then builds
# the targets after it (all without any). On a terminal Ninja's own line shows the progress,
# fitted to its width; elsewhere only warnings and errors are shown.
build_tree() {
  local tree=$1
  shift
  cmake -S . -B "$tree" -G Ninja "${options[@]}" >/dev/null
  local -a targets=() quiet=()
  [ $# -gt 0 ] && targets=(--target "$@")
  [ -t 1 ] || quiet=(-- --quiet)
  echo "Building in $tree/ ..."
  cmake --build "$tree" "${targets[@]}" "${quiet[@]}"
}
