#!/usr/bin/env bash
# The rating window's name completion on a full-size FIDE list (make_list:
# 1.93 million players), imported by xadrelo-calc, keystroke by keystroke
# (completion_bench.cpp).
#   bench/completion.sh [build folder] [players] [names]
set -euo pipefail
build=${1:-build}
players=${2:-1930000}
names=${3:-300}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$build/bench/make_list" "$players" "$dir"
XDG_DATA_HOME=$dir/data "$build/cli/xadrelo-calc" --import-list "$dir/players_list_foa.txt" --month 2026-12
"$build/bench/completion_bench" "$dir/data" "$dir/players_list_foa.txt" "$names"
