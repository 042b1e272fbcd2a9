#!/usr/bin/env bash
# Builds the Debian package of both programs into build-package/, installing first what
# building and packaging need (dpkg-shlibdeps, for the package's dependencies, and file).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
bash scripts/install-deps.sh --package
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
  -DSECTIONS_BUILD_TESTS=OFF -DSECTIONS_BUILD_BENCH=OFF)
build_tree build-package
echo "Packaging ..."
log=build-package/cpack.log
if ! (cd build-package && cpack -G DEB) >"$log" 2>&1; then
  cat "$log" >&2
  echo "Packaging failed (cpack's messages above)." >&2
  exit 1
fi
deb=$(cd build-package && ls -t surface-sections_*.deb | head -n 1)
echo "Built build-package/$deb. To install it, as root:"
echo "  apt-get install ./build-package/$deb"
