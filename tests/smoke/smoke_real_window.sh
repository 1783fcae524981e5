#!/usr/bin/env bash
# Starts the real program in its own Xvfb server and checks its window as a user would see it.
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
program="$1"
close_window="$2"

for tool in Xvfb xwininfo xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1600x1000x24 || { echo "FAIL"; exit 1; }

# A private home keeps the user's real preferences out of the test.
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$program" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window 30

failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@"; then echo "PASS: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

check "a window titled \"Zelk Device Discovery\" appears" test -n "$window"
if [ -n "$window" ]; then
    sleep 0.5
    info="$(xwininfo -id "$window")"
    width="$(awk '/Width:/ {print $2}' <<<"$info")"
    height="$(awk '/Height:/ {print $2}' <<<"$info")"
    x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
    y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
    check "the window is 1000 x 600 (got ${width} x ${height})" test "$width" = 1000 -a "$height" = 600
    check "the window is centred on the 1600 x 1000 screen (got $x,$y)" test "$x" = 300 -a "$y" = 200
    check "the window cannot be made smaller than 1000 x 600" \
        grep -q "program specified minimum size: 1000 by 600" <(xprop -id "$window" WM_NORMAL_HINTS)
    "$close_window" "$window"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    check "closing the window ends the program" bash -c "! kill -0 $app_pid 2>/dev/null"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- program output"; cat "$work/app.log"
    exit 1
fi
exit 0
