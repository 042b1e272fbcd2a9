#!/usr/bin/env bash
# Builds the expression fuzz target with clang into build-fuzz/ and runs it for SECONDS
# (default 60) from the seed corpus in fuzz/corpus with the dictionary fuzz/expr.dict. Further
# arguments go to libFuzzer, e.g. -fork=6 to run on six cores. New inputs collect in
# build-fuzz/corpus; an input that fails is written to build-fuzz/artifacts/ and the exit status
# is not 0.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
case $seconds in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [libFuzzer options...]" >&2; exit 2 ;;
esac

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "scripts/fuzz.sh: clang++ not found; install clang-14 and libfuzzer-14-dev" >&2
  exit 1
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
  -DSECTIONS_FUZZ=ON -DSECTIONS_BUILD_TESTS=OFF -DSECTIONS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target expr_fuzz

mkdir -p "$build/corpus" "$build/artifacts"
exec "$build/fuzz/expr_fuzz" -max_total_time="$seconds" -dict=fuzz/expr.dict -max_len=400 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" "$build/corpus" fuzz/corpus
