#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb, with the openbox window
# manager so that the window can be closed the usual way) and drives it from
# outside with xdotool, as a user would.
#   e2e_xvfb.sh path/to/xadrelo
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "program log:"; cat "$work/program.log" 2>/dev/null' ERR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work" || fail "no X server"
pids+=($!)

openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

# The names of the program's windows on screen, sorted, comma-separated.
windows() {
    xdotool search --onlyvisible --pid "$app" '.' 2>/dev/null | while read -r id; do
        xdotool getwindowname "$id"
    done | sort | paste -sd, -
}
# Waits until the program's windows on screen are exactly $1.
expect_windows() {
    local seen=
    for _ in $(seq 100); do
        seen=$(windows || true)
        [ "$seen" = "$1" ] && return 0
        sleep 0.1
    done
    fail "expected windows '$1', saw '$seen'"
}
key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}

echo "the About dialog appears alone"
expect_windows "Sobre"
sleep 0.5
expect_windows "Sobre"

echo "OK closes it and the rating window appears"
key Return
expect_windows "Xadrelo"

echo "Calculate with no games shows the error box"
xdotool type --delay 30 "2400"
key alt+c
expect_windows "Xadrelo,xadrelo"
key Return
expect_windows "Xadrelo"

echo "a game typed, chosen, inserted and calculated"
key alt+a
xdotool type --delay 30 "Ana"
key alt+r
xdotool type --delay 30 "2331"
key alt+d
key Down # the first choice, "1"
key alt+i
key alt+c
sleep 0.5
expect_windows "Xadrelo"

echo "the About dialog on request"
key alt+s
expect_windows "Sobre,Xadrelo"
key Return
expect_windows "Xadrelo"

echo "closing the window ends the program"
key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program is still running"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/program.log")"
echo "1 passed, 0 failed"
