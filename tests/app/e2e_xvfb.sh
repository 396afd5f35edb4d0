#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb) and drives it from
# outside with xdotool, as a user would: with the openbox window manager
# (the default), or with none, where nobody but the program hands the
# keyboard from window to window.
#   e2e_xvfb.sh path/to/xadrelo [openbox|none]
set -euo pipefail
program=$1
manager=${2:-openbox}
work=$(mktemp -d)
# A data folder of its own: the rating lists a developer imported stay out.
export XDG_DATA_HOME=$work/data
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "program log:"; cat "$work/program.log" 2>/dev/null' ERR

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work" || fail "no X server"
pids+=($!)

if [ "$manager" = openbox ]; then
    openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
fi

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

window_id() { xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" | head -n1; }
# The window's frame as "x y width height": the client area and the frame
# extents a window manager reports.
frame_of() {
    local id=$1 x y w h extents l=0 r=0 t=0 b=0
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $NF }')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $NF }')
    w=$(xwininfo -id "$id" | awk '/  Width:/ { print $NF }')
    h=$(xwininfo -id "$id" | awk '/  Height:/ { print $NF }')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] && read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# Fails unless the window's frame sits in the middle of the 1024x768 screen
# (the half pixel cut toward the top-left).
# The window manager places a new window first and applies the program's
# move a moment later, later still on a loaded machine: wait for it.
expect_centred() {
    local x y w h
    for _ in $(seq 30); do
        read -r x y w h <<<"$(frame_of "$(window_id "$1")")"
        [ "$x" -eq $(((1024 - w) / 2)) ] && [ "$y" -eq $(((768 - h) / 2)) ] && return 0
        sleep 0.1
    done
    fail "$1: frame ${w}x${h} at $x,$y is not centred"
}

if [ "$manager" = none ]; then
    echo "the About dialog appears alone and centred"
    expect_windows "Sobre"
    expect_centred Sobre
    key Return
    expect_windows "Xadrelo"
    expect_centred Xadrelo

    echo "after the error box the keyboard is back in the rating window"
    xdotool type --delay 30 "2400"
    key alt+c
    expect_windows "Xadrelo,Xadrelo" # the window and its error box
    key Return
    expect_windows "Xadrelo"
    [ "$(xdotool getwindowfocus)" = "$(window_id Xadrelo)" ] || fail "the keyboard is not in the rating window"
    key alt+s
    expect_windows "Sobre,Xadrelo"
    key Return
    expect_windows "Xadrelo"
    [ "$(xdotool getwindowfocus)" = "$(window_id Xadrelo)" ] || fail "the keyboard is not back after the About dialog"
    echo "1 passed, 0 failed"
    exit 0
fi

echo "the About dialog appears alone, its frame centred"
expect_windows "Sobre"
expect_centred Sobre
sleep 0.5
expect_windows "Sobre"

echo "minimised at start, it comes back"
xdotool windowminimize "$(window_id Sobre)"
sleep 0.5
expect_windows "Sobre"

echo "OK closes it and the rating window appears, its frame centred"
key Return
expect_windows "Xadrelo"
expect_centred Xadrelo

echo "Calculate with no games shows the error box"
xdotool type --delay 30 "2400"
key alt+c
expect_windows "Xadrelo,Xadrelo" # the window and its error box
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

echo "the About dialog on request belongs to the rating window"
key alt+s
expect_windows "Sobre,Xadrelo"
transient=$(xprop -id "$(window_id Sobre)" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ "$((transient))" = "$(window_id Xadrelo)" ] || fail "the About dialog is transient for $transient"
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
