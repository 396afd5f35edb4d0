#!/usr/bin/env bash
# Installs what is missing, builds, and starts Xadrelo. Arguments go to the
# command-line calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DXADRELO_BUILD_TESTS=OFF -DXADRELO_BUILD_BENCHMARKS=OFF >/dev/null
if [ $# -eq 0 ]; then
    echo "The window is not built yet; the command-line calculator is: build/cli/xadrelo-calc --help" >&2
    exec build/cli/xadrelo-calc --help
fi
exec build/cli/xadrelo-calc "$@"
