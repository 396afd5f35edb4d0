#!/usr/bin/env bash
# Throughput of xadrelo-calc --batch on a generated event file of at least a
# million games, against `wc -l` on the same file in the same run (a lower
# bound: just reading the input).
#   bench/batch_throughput.sh [path/to/xadrelo-calc] [lines] [games-per-line]
set -euo pipefail
calc=${1:-build/cli/xadrelo-calc}
lines=${2:-100000}
games=${3:-12}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

awk -v lines="$lines" -v games="$games" 'BEGIN {
    srand(2026)
    r[0] = "1"; r[1] = "0"; r[2] = "1/2 - 1/2"; r[3] = ""
    for (i = 0; i < lines; i++) {
        line = int(1000 + rand() * 1800)
        for (g = 0; g < games; g++)
            line = line "\t" int(1000 + rand() * 1800) "\t" r[int(rand() * 4)]
        print line
    }
}' > "$dir/input.tsv"

seconds() { # best of three runs of "$@" < input
    local best=
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" < "$dir/input.tsv" > /dev/null
        end=$(date +%s.%N)
        best=$(awk -v b="$best" -v t="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
            'BEGIN { print (b == "" || t < b) ? t : b }')
    done
    echo "$best"
}

total=$((lines * games))
calc_s=$(seconds "$calc" --batch)
wc_s=$(seconds wc -l)
size=$(stat -c %s "$dir/input.tsv")
awk -v g="$total" -v c="$calc_s" -v w="$wc_s" -v b="$size" 'BEGIN {
    printf "input: %d games, %d lines of '"$games"' games, %.1f MB\n", g, '"$lines"', b / 1e6
    printf "xadrelo-calc --batch: %.3f s, %.2f million games/s\n", c, g / c / 1e6
    printf "wc -l:                %.3f s\n", w
    printf "ratio (xadrelo-calc / wc -l): %.1f\n", c / w
}'

# Memory stays flat: the peak is the same for the input and for five copies of it.
for _ in 1 2 3 4 5; do cat "$dir/input.tsv"; done > "$dir/input5.tsv"
peak() { /usr/bin/time -f %M "$calc" --batch < "$1" 2>&1 >/dev/null | tail -1; }
echo "peak memory: $(peak "$dir/input.tsv") KB for $lines lines, $(peak "$dir/input5.tsv") KB for $((5 * lines)) lines"
