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
log=$build/Testing/Temporary
mkdir -p "$log"
: >"$log/skipped"
# ctest pads every line to its longest test name; keep what matters in 80 columns.
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" |
  awk -v skipped="$log/skipped" '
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
      if (status == "Skipped") print name > skipped
      else print "  " status ": " name
      next
    }
    { print }' || status=$?
# A skipped test says why in its last line of output, which ctest keeps only in its log.
awk 'NR == FNR { skipped[$0]; next }
  /^[0-9]+\/[0-9]+ Test: / { name = $3 }
  /^<end of output>$/ && name in skipped { print "  Skipped: " name "\n    " last }
  { last = $0 }' "$log/skipped" "$log/LastTest.log"
exit $status
