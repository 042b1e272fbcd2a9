#!/usr/bin/env bash
# Builds both programs (build/src/app/sections and build/src/cli/sections-cli) and starts the
# desktop one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target sections sections-cli
echo "Built build/src/app/sections and build/src/cli/sections-cli; starting build/src/app/sections."
exec ./build/src/app/sections
