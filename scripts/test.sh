#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks included) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
