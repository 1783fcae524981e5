# Sourced by the Wine tests that show the real program: needs scripts/xvfb.sh sourced, DISPLAY
# set and `check` defined.

# check_window_opens_and_closes PROGRAM_RUNNER SCREENSHOT CLOSE_TOOL: starts the program with
# the runner given (wine_run.sh and the program, or the installed program), checks its window
# (title, 1000 x 600), saves a screenshot, closes it as a window manager's close button does (or
# with Alt+F4 without CLOSE_TOOL) and checks that the program ends by itself, with status 0.
check_window_opens_and_closes() {
    local runner="$1" screenshot="$2" close_tool="$3" log="$work/program.log"
    QT_QPA_PLATFORM=windows bash -c "$runner" >"$log" 2>&1 &
    local program_pid=$!
    # The first start of a fresh Wine prefix takes a while on a busy machine.
    wait_for_window 180
    check "a window titled \"Zelk Device Discovery\" appears" test -n "$window"
    if [ -z "$window" ]; then
        kill "$program_pid" 2>/dev/null
        cat "$log"
        return
    fi
    local info width height
    info="$(xwininfo -id "$window")"
    width="$(awk '/Width:/ {print $2}' <<<"$info")"
    height="$(awk '/Height:/ {print $2}' <<<"$info")"
    check "the window is 1000 x 600 (got ${width} x ${height})" test "$width" = 1000 -a "$height" = 600
    # Wine makes the window before the program paints it: the picture waits for the first frame
    # (the window no longer all black).
    local painted=0
    for _ in $(seq 300); do
        if [ "$(import -window "$window" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)" != 0 ]; then
            painted=1
            break
        fi
        sleep 0.2
    done
    check "the window is painted" test "$painted" = 1
    [ -n "$screenshot" ] && import -window root "$screenshot"
    if [ -x "$close_tool" ]; then
        "$close_tool" "$window"
    else
        xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    fi
    local ended=0
    for _ in $(seq 600); do kill -0 "$program_pid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
    check "closing the window ends the program" test "$ended" = 1
    local status=1
    if ((ended)); then wait "$program_pid"; status=$?; else kill "$program_pid" 2>/dev/null; fi
    check "the program ends with status 0 (got $status)" test "$status" = 0
}
