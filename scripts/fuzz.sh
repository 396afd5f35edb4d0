#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s; a release wants an hour or more: scripts/fuzz.sh 3600).
# Fails when any target finds a fault; findings stay in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXADRELO_FUZZ=ON \
    -DXADRELO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
mkdir -p "$build/findings"
# Side by side, each for the whole time: the targets share the machine's
# cores, and the stage takes the time of one.
run() { # target
    local target=$1 corpus="$build/corpus/$1" # what the run finds; the seeds stay as they are
    mkdir -p "$corpus"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" "tests/fuzz/corpus/$target" \
        >"$build/fuzz_$target.log" 2>&1
}
# Every target in tests/fuzz/, so that a new one runs without a line here.
targets=()
for source in tests/fuzz/fuzz_*.cpp; do
    name=${source##*/fuzz_}
    targets+=("${name%.cpp}")
done
pids=()
for target in "${targets[@]}"; do
    run "$target" &
    pids+=($!)
done
echo "== ${targets[*]}: ${seconds} s side by side"
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$target: $(grep -E 'stat::number_of_executed_units' "$build/fuzz_$target.log")"
    else
        tail -n 40 "$build/fuzz_$target.log"
        echo "fuzz_$target: a finding, see $build/findings/" >&2
        failed=1
    fi
done
exit "$failed"
