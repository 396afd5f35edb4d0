#!/usr/bin/env bash
# Builds the Debian package into build-package/: xadrelo_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=build-package
scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DXADRELO_BUILD_TESTS=OFF -DXADRELO_BUILD_BENCHMARKS=OFF "$@" >/dev/null
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/xadrelo_*.deb
