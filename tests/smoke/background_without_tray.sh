#!/usr/bin/env bash
# The real program with "Monitorar em segundo plano" stored as on, in a bare X server, which has
# no system tray: closing the window still ends the program.
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
program="$1"
close_window="$2"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config/Zelk"
printf '{\n    "monitor_in_background": true\n}\n' >"$work/config/Zelk/ZelkDeviceDiscovery.json"
start_xvfb "$work" 1600x1000x24 || { echo "FAIL"; exit 1; }
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$program" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window 30 || { echo "FAIL: no window"; cat "$work/app.log"; exit 1; }
sleep 0.5
"$close_window" "$window"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the program goes on after its window was closed, with no tray to sit in"
    cat "$work/app.log"
    exit 1
fi
echo "PASS: closing the window ends the program"
exit 0
