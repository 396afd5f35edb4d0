#!/usr/bin/env bash
# Installs what is missing, builds, and starts Xadrelo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DXADRELO_BUILD_TESTS=OFF -DXADRELO_BUILD_BENCHMARKS=OFF >/dev/null
echo "Xadrelo: the calculation core is built; the window and the command-line calculator are not there yet."
