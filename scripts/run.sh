#!/usr/bin/env bash
# Builds both programs (build/src/app/sections and build/src/cli/sections-cli) and starts the
# desktop one. Installs only what building and running them needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
bash scripts/install-deps.sh --build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
build_tree build sections sections-cli
echo "Built build/src/app/sections and build/src/cli/sections-cli."
echo "Starting build/src/app/sections."
exec ./build/src/app/sections
