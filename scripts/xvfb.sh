# Sourced by the scripts that show the real program.

# start_xvfb WORK GEOMETRY starts an X server of its own (Xvfb picks a free display number and
# writes it once it accepts connections), sets DISPLAY and xvfb_pid, and returns 1 when the
# server did not come up (its log is printed).
start_xvfb() {
    local work="$1" geometry="$2"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ ! -s "$work/display" ]; then
        echo "Xvfb did not start"
        cat "$work/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
}

# wait_for_window SECONDS: waits until the program's main window shows on DISPLAY, sets `window`
# to its id, and returns 1 when it did not show within that time.
wait_for_window() {
    local tenths=$(($1 * 10))
    window=""
    for _ in $(seq "$tenths"); do
        window="$(xdotool search --onlyvisible --name '^Zelk Device Discovery$' 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}
