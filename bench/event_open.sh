#!/usr/bin/env bash
# Opening the largest event a tournament report can hold (9,999 players, 11
# rounds, about 2 MB, made by make_event) in the event window, against what
# it cannot beat: a minimal Qt program putting up one dialog plus
# xadrelo-calc --trf reading and rating the same file. Time from process
# start until the window is on screen, medians over the runs, and the ratio.
#   bench/event_open.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-11}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb "$work" 1366x768x24
"$build/bench/make_event" 9999 11 42 >"$work/event.trf"

now() { date +%s%N; }
# Milliseconds from start until a window of that name is mapped.
to_window() { # window name, program and arguments
    local name=$1 start end
    shift
    start=$(now)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local tries=0
    until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 10000 ] || { echo "no window '$name'" >&2; exit 1; }
        sleep 0.002
    done
    end=$(now)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}
calc_ms() {
    local start end
    start=$(now)
    "$build/cli/xadrelo-calc" --trf "$work/event.trf" >/dev/null
    end=$(now)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/event" && : >"$work/minimal" && : >"$work/calc"
for _ in $(seq "$runs"); do # interleaved, so that all see the same machine
    to_window "Aberto Xadrelo de Teste — Xadrelo" "$build/app/xadrelo" "$work/event.trf" >>"$work/event"
    to_window Minimal "$build/bench/minimal_dialog" >>"$work/minimal"
    calc_ms >>"$work/calc"
done
e=$(median <"$work/event"); m=$(median <"$work/minimal"); c=$(median <"$work/calc")
echo "9,999 players, 11 rounds, $(stat -c %s "$work/event.trf") bytes; $runs runs each, medians"
echo "event window on screen: ${e} ms"
echo "minimal dialog ${m} ms + xadrelo-calc --trf ${c} ms = $((m + c)) ms"
echo "ratio: $(awk -v a="$e" -v b="$((m + c))" 'BEGIN { printf "%.2f", a / b }')"
