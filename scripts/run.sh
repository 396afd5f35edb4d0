#!/usr/bin/env bash
# Installs what is missing, builds, and starts Xadrelo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DXADRELO_BUILD_TESTS=OFF -DXADRELO_BUILD_BENCHMARKS=OFF >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Xadrelo is built, but there is no display to open its window on (DISPLAY is not set)." >&2
    echo "The command-line calculator works without one, for example:" >&2
    echo "  build/cli/xadrelo-calc 2400 2331 1" >&2
    echo "  build/cli/xadrelo-calc --help" >&2
    exit 1
fi
exec build/app/xadrelo "$@"
