#!/usr/bin/env bash
# Throughput of xadrelo-calc --performance --batch against plain --batch on
# the same lines (results "1", "0" and "1/2 - 1/2", which both read the same
# way). CPU time (user + system), runs alternating, median of five.
#   bench/performance_throughput.sh [path/to/xadrelo-calc] [one-game lines] [25-game lines]
set -euo pipefail
calc=${1:-build/cli/xadrelo-calc}
lines1=${2:-4000000}
lines25=${3:-400000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

generate() { # lines games-per-line seed > file
    awk -v lines="$1" -v games="$2" -v seed="$3" 'BEGIN {
        srand(seed)
        r[0] = "1"; r[1] = "0"; r[2] = "1/2 - 1/2"
        for (i = 0; i < lines; i++) {
            line = int(1000 + rand() * 1800)
            for (g = 0; g < games; g++)
                line = line "\t" int(1000 + rand() * 1800) "\t" r[int(rand() * 3)]
            print line
        }
    }'
}

cpu() { # CPU seconds of "$@" < $input
    local TIMEFORMAT='%3U %3S'
    { time "$@" < "$input" > /dev/null; } 2>&1 | awk '{ print $1 + $2 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

compare() { # file games label
    input=$1
    local games=$2 label=$3 p= b=
    for _ in 1 2 3 4 5; do
        p+="$(cpu "$calc" --performance --batch)"$'\n'
        b+="$(cpu "$calc" --batch)"$'\n'
    done
    p=$(printf '%s' "$p" | median)
    b=$(printf '%s' "$b" | median)
    awk -v g="$games" -v p="$p" -v b="$b" -v label="$label" 'BEGIN {
        printf "%s: %d games\n", label, g
        printf "  --performance --batch %.3f s  %6.1f million games/s\n", p, g / p / 1e6
        printf "  --batch               %.3f s  %6.1f million games/s\n", b, g / b / 1e6
        printf "  ratio performance / batch: %.2f\n", p / b
    }'
}

generate "$lines1" 1 2026 > "$dir/one.tsv"
generate "$lines25" 25 2027 > "$dir/many.tsv"
compare "$dir/one.tsv" "$lines1" "one game per line"
compare "$dir/many.tsv" $((lines25 * 25)) "25 games per line"
