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

# Errors are answers, not exceptions: a file whose every line is an error
# against one of valid one-game lines, the same number of lines.
awk -v lines="$lines" 'BEGIN {
    srand(7)
    for (i = 0; i < lines; i++) {
        print int(1000 + rand() * 1800) "\t" int(1000 + rand() * 1800) "\t1" > "'"$dir"'/valid1.tsv"
        k = i % 4
        if (k == 0) print "" > "'"$dir"'/errors.tsv"                               # empty line
        else if (k == 1) print "x" int(rand() * 100) "\t1500\t1" > "'"$dir"'/errors.tsv" # bad player rating
        else if (k == 2) print "1800\t15x0\t1" > "'"$dir"'/errors.tsv"                  # bad opponent rating
        else print "1800\t1500" > "'"$dir"'/errors.tsv"                                 # odd game fields
    }
}'
valid_s=$(cp "$dir/valid1.tsv" "$dir/input.tsv" && seconds "$calc" --batch)
error_s=$(cp "$dir/errors.tsv" "$dir/input.tsv" && seconds "$calc" --batch)
awk -v v="$valid_s" -v e="$error_s" -v n="$lines" 'BEGIN {
    printf "%d valid one-game lines: %.3f s; %d error lines: %.3f s; ratio %.2f\n", n, v, n, e, e / v
}'
