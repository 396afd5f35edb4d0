#!/usr/bin/env bash
# Start-up of xadrelo against a minimal Qt Widgets program that shows one
# dialog, in the same run and the same X server: the time from process start
# until the first window is on screen, and the peak memory. Prints the
# median of each over the runs and the ratios.
#   bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb "$work"

# One run: prints "milliseconds-to-window peak-kilobytes".
measure() { # program, window name
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1 &
    local timer=$!
    local tries=0
    until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 5000 ] || { echo "no window '$2' from $1" >&2; exit 1; }
        sleep 0.002
    done
    end=$(date +%s%N)
    sleep 0.3 # let it settle before its memory is read
    pkill -TERM -P "$timer" || true
    wait "$timer" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $(tail -n1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/xadrelo" && : >"$work/minimal"
for _ in $(seq "$runs"); do # interleaved, so both see the same machine
    measure "$build/app/xadrelo" Sobre >>"$work/xadrelo"
    measure "$build/bench/minimal_dialog" Minimal >>"$work/minimal"
done

xt=$(cut -d' ' -f1 "$work/xadrelo" | median); mt=$(cut -d' ' -f1 "$work/minimal" | median)
xm=$(cut -d' ' -f2 "$work/xadrelo" | median); mm=$(cut -d' ' -f2 "$work/minimal" | median)
echo "runs: $runs each, medians"
echo "time to first window: xadrelo ${xt} ms, minimal dialog ${mt} ms, ratio $(awk -v a="$xt" -v b="$mt" 'BEGIN { printf "%.2f", a / b }')"
echo "peak memory:          xadrelo ${xm} KB, minimal dialog ${mm} KB, ratio $(awk -v a="$xm" -v b="$mm" 'BEGIN { printf "%.2f", a / b }')"
