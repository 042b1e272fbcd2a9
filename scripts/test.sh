#!/usr/bin/env bash
# Builds everything and runs every test. --sanitize builds and tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ instead.
# Each test line is short: the tests that pass are counted, the others named with their output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  options=(-DCMAKE_BUILD_TYPE=Debug -DSECTIONS_SANITIZE=ON)
fi

bash scripts/install-deps.sh --test
build_tree "$build"
export QT_QPA_PLATFORM=offscreen
echo "Running the tests ..."
# ctest pads every line to its longest test name; keep what matters in 80 columns.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" |
  awk '
    /^ +Start +[0-9]+: / { next }
    match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
      split($1, done, "/")
      if ($0 ~ / Passed +[0-9.]+ sec$/) {
        if (++passed % 200 == 0) printf "  %d/%d passed\n", passed, done[2]
        next
      }
      name = substr($0, RLENGTH + 1)
      status = name
      sub(/ .*/, "", name)
      sub(/^[^ ]+ [ .*]*/, "", status)
      sub(/ +[0-9.]+ sec$/, "", status)
      print "  " status ": " name
      next
    }
    { print }'
