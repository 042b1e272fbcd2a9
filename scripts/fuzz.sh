#!/usr/bin/env bash
# Builds a fuzz target with clang into build-fuzz/ and runs it for SECONDS (default 60).
#   --target NAME  the target fuzz/NAME_fuzz (default expr), with the dictionary fuzz/NAME.dict
#                  where there is one and the seed corpus fuzz/NAME_corpus (expr: fuzz/corpus)
# Further arguments go to libFuzzer, e.g. -fork=6 to run on six cores. New inputs collect in
# build-fuzz/corpus/NAME; an input that fails is written to build-fuzz/artifacts/ and the exit
# status is not 0. clang comes with scripts/install-deps.sh --extras.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [--target NAME] [SECONDS] [libFuzzer options...]" >&2
  exit 2
}
name=expr
if [ "${1:-}" = "--target" ]; then
  [ $# -ge 2 ] || usage
  name=$2
  shift 2
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
case $seconds in '' | *[!0-9]*) usage ;; esac

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "scripts/fuzz.sh: clang++ not found; run scripts/install-deps.sh --extras" >&2
  exit 1
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DSECTIONS_FUZZ=ON -DSECTIONS_BUILD_TESTS=OFF \
  -DSECTIONS_BUILD_BENCH=OFF >/dev/null
quiet=()
[ -t 1 ] || quiet=(-- --quiet)
cmake --build "$build" --target "${name}_fuzz" "${quiet[@]}"

seeds=fuzz/${name}_corpus
[ "$name" = expr ] && seeds=fuzz/corpus
dictionary=()
[ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
mkdir -p "$build/corpus/$name" "$build/artifacts"
exec "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" "${dictionary[@]}" -max_len=400 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" "$build/corpus/$name" "$seeds"
