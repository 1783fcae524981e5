#!/usr/bin/env bash
# The real program started twice by the same user: the second copy hands over to the first and
# ends, leaving one window; after the first copy is killed, the next start runs as ever.
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
program="$1"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

work="$(mktemp -d)"
cleanup() {
    for pid in ${first_pid:-} ${second_pid:-} ${third_pid:-}; do kill -9 "$pid" 2>/dev/null; done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_program() { # log file
    HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$program" >"$work/$1" 2>&1 &
}

# waits_for_exit PID SECONDS: true once the process ended, its status in `status`.
waits_for_exit() {
    for _ in $(seq $(($2 * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

windows() { xdotool search --onlyvisible --name '^Zelk Device Discovery$' 2>/dev/null | wc -l; }

start_xvfb "$work" 1600x1000x24 || { echo "FAIL"; exit 1; }
start_program first.log
first_pid=$!
wait_for_window 30 || { echo "FAIL: no window"; cat "$work/first.log"; exit 1; }

failures=0
start_program second.log
second_pid=$!
if waits_for_exit "$second_pid" 30 && [ "$status" -eq 0 ]; then
    echo "PASS: a second copy hands over and ends"
else
    echo "FAIL: a second copy goes on beside the first (or failed: ${status:-running})"
    cat "$work/second.log"
    failures=$((failures + 1))
fi
if kill -0 "$first_pid" 2>/dev/null && [ "$(windows)" -eq 1 ]; then
    echo "PASS: the first copy runs on, with one window"
else
    echo "FAIL: expected the first copy's window alone, found $(windows)"
    failures=$((failures + 1))
fi

# Killed, the first copy leaves its socket's name behind: the next start takes it over.
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null
first_pid=""
start_program third.log
third_pid=$!
if wait_for_window 30 && kill -0 "$third_pid" 2>/dev/null; then
    echo "PASS: after a copy was killed, the next one starts"
else
    echo "FAIL: no window after a copy was killed"
    cat "$work/third.log"
    failures=$((failures + 1))
fi
exit $((failures > 0))
