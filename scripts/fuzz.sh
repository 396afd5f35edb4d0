#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s; a release wants an hour or more: scripts/fuzz.sh 3600).
# Fails on the first finding, which is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXADRELO_FUZZ=ON \
    -DXADRELO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
mkdir -p "$build/findings"
for target in whole_number calculate batch_line fide_line trf period; do
    corpus="$build/corpus/$target" # what the run finds; the seeds stay as they are
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds} s"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" "tests/fuzz/corpus/$target" \
        >"$build/fuzz_$target.log" 2>&1 || {
        tail -n 40 "$build/fuzz_$target.log"
        echo "fuzz_$target: a finding, see $build/findings/" >&2
        exit 1
    }
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units' "$build/fuzz_$target.log"
done
