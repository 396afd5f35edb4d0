#!/usr/bin/env bash
# Throughput of xadrelo-calc --batch against a parse-only floor (batch_floor.cpp,
# built here: the same chunks, every field converted or classified, no rating
# calculated), with `wc -l` beside it for reference. CPU time (user + system),
# runs alternating between the programs, median of seven; the ratio is the
# median of the seven runs' ratios, each of two runs side by side. Below some
# 8 million one-game lines a run is too short for the CPU-time clock on a
# shared machine (on 1 million the ratio swings from 1.3 to 2.5), hence the
# defaults.
# Last, --performance --batch against plain --batch on the same lines (their
# results those both read alike).
#   bench/batch_throughput.sh [path/to/xadrelo-calc] [one-game lines] [25-game lines]
set -euo pipefail
calc=${1:-build/cli/xadrelo-calc}
lines1=${2:-8000000}
lines25=${3:-800000}
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"${CXX:-c++}" -O2 -std=c++20 -o "$dir/floor" "$here/batch_floor.cpp"

generate() { # lines games-per-line seed [results] > file; results 3: only "1", "0" and "1/2 - 1/2"
    awk -v lines="$1" -v games="$2" -v seed="$3" -v kinds="${4:-4}" 'BEGIN {
        srand(seed)
        r[0] = "1"; r[1] = "0"; r[2] = "1/2 - 1/2"; r[3] = ""
        for (i = 0; i < lines; i++) {
            line = int(1000 + rand() * 1800)
            for (g = 0; g < games; g++)
                line = line "\t" int(1000 + rand() * 1800) "\t" r[int(rand() * kinds)]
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
    local games=$2 label=$3 c= f= w= r= cs fs
    for _ in 1 2 3 4 5 6 7; do
        cs=$(cpu "$calc" --batch)
        fs=$(cpu "$dir/floor")
        c+="$cs"$'\n'
        f+="$fs"$'\n'
        r+="$(awk -v c="$cs" -v f="$fs" 'BEGIN { print c / f }')"$'\n'
        w+="$(cpu wc -l)"$'\n'
    done
    c=$(printf '%s' "$c" | median)
    f=$(printf '%s' "$f" | median)
    w=$(printf '%s' "$w" | median)
    r=$(printf '%s' "$r" | median)
    awk -v g="$games" -v c="$c" -v f="$f" -v w="$w" -v r="$r" -v label="$label" -v mb="$(stat -c %s "$input")" 'BEGIN {
        printf "%s: %d games, %.0f MB\n", label, g, mb / 1e6
        printf "  xadrelo-calc --batch %.3f s  %6.1f million games/s\n", c, g / c / 1e6
        printf "  parse-only floor     %.3f s  %6.1f million games/s\n", f, g / f / 1e6
        printf "  wc -l                %.3f s\n", w
        printf "  ratio xadrelo-calc / floor: %.2f\n", r
    }'
}

generate "$lines1" 1 2026 > "$dir/one.tsv"
generate "$lines25" 25 2027 > "$dir/many.tsv"
compare "$dir/one.tsv" "$lines1" "one game per line"
compare "$dir/many.tsv" $((lines25 * 25)) "25 games per line"

# Memory stays flat: the peak is the same for the input and for five copies of it.
for _ in 1 2 3 4 5; do cat "$dir/many.tsv"; done > "$dir/many5.tsv"
peak() { /usr/bin/time -f %M "$calc" --batch < "$1" 2>&1 >/dev/null | tail -1; }
echo "peak memory: $(peak "$dir/many.tsv") KB for $lines25 lines, $(peak "$dir/many5.tsv") KB for $((5 * lines25)) lines"
rm "$dir/many5.tsv"

# Errors are answers, not exceptions: a file whose every line is an error
# against one of valid one-game lines, the same number of lines.
awk -v lines="$lines1" 'BEGIN {
    srand(7)
    for (i = 0; i < lines; i++) {
        k = i % 4
        if (k == 0) print ""                              # empty line
        else if (k == 1) print "x" int(rand() * 100) "\t1500\t1" # bad player rating
        else if (k == 2) print "1800\t15x0\t1"                  # bad opponent rating
        else print "1800\t1500"                                 # odd game fields
    }
}' > "$dir/errors.tsv"
input=$dir/one.tsv
valid_s=$(for _ in 1 2 3 4 5; do cpu "$calc" --batch; done | median)
input=$dir/errors.tsv
error_s=$(for _ in 1 2 3 4 5; do cpu "$calc" --batch; done | median)
awk -v v="$valid_s" -v e="$error_s" -v n="$lines1" 'BEGIN {
    printf "%d valid one-game lines: %.3f s; %d error lines: %.3f s; ratio %.2f\n", n, v, n, e, e / v
}'

# --performance against plain --batch on the same lines.
for games in 1 25; do
    lines=$([ "$games" = 1 ] && echo "$lines1" || echo "$lines25")
    generate "$lines" "$games" 2028 3 > "$dir/valid.tsv"
    input=$dir/valid.tsv
    p= b=
    for _ in 1 2 3 4 5; do
        p+="$(cpu "$calc" --performance --batch)"$'\n'
        b+="$(cpu "$calc" --batch)"$'\n'
    done
    p=$(printf '%s' "$p" | median)
    b=$(printf '%s' "$b" | median)
    awk -v g="$games" -v n="$lines" -v p="$p" -v b="$b" 'BEGIN {
        printf "%d lines of %d games: --performance --batch %.3f s, --batch %.3f s, ratio %.2f\n", n, g, p, b, p / b
    }'
done
