# Sourced, not run: start_xvfb DIR [SCREEN] starts an X server on a free display
# (Xvfb picks it and writes its number to a file descriptor), waits until it
# is ready and exports DISPLAY; the screen is 1024x768 unless SCREEN says. The caller kills its background jobs at exit.
# -noreset: a client starting as another leaves must never meet a server in
# the middle of a reset.
start_xvfb() {
    local dir=$1 screen=${2:-1024x768x24}
    exec 5>"$dir/display"
    Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    exec 5>&-
    for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
    if ! [ -s "$dir/display" ]; then
        echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$dir/display")"
    unset QT_QPA_PLATFORM
}
