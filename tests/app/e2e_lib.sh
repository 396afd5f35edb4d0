# Sourced, not run: what the end-to-end scripts share to drive the program
# in an X server from outside. $app is the program's process.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The names of the program's windows on screen, sorted (in one order
# whatever the locale), comma-separated.
windows() {
    xdotool search --onlyvisible --pid "$app" '.' 2>/dev/null | while read -r id; do
        xdotool getwindowname "$id"
    done | LC_ALL=C sort | paste -sd, -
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
