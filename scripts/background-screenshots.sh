#!/usr/bin/env bash
# Takes the screenshots of the settings menu with the background monitoring choice: starts the
# real program in its own X server (a bare one: no system tray, so the choice shows why it
# cannot apply) and saves the window with the menu open, in the dark and the light theme.
# Needs Xvfb, xdotool and ImageMagick's import.
# Usage: scripts/background-screenshots.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
program="$build/bin/Zelk_Device_Discovery"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$program" ] || { echo "build Zelk_Device_Discovery first" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The choice stored as on: the menu shows it ticked but disabled, with the reason.
mkdir -p "$work/config/Zelk"
printf '{\n    "is_dark_mode": true,\n    "monitor_in_background": true\n}\n' \
    >"$work/config/Zelk/ZelkDeviceDiscovery.json"

start_xvfb "$work" 1400x900x24 || exit 1
env DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_window 10 || { echo "the window did not appear" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1

click() { # x y, relative to the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

mkdir -p "$out"
click 920 40 # the settings button
sleep 0.7
import -window root -crop 1000x600+200+150 "$out/settings-menu-dark.png"
xdotool key Escape
sleep 0.3
click 964 40 # the theme switch
sleep 1
click 920 40
sleep 0.7
import -window root -crop 1000x600+200+150 "$out/settings-menu-light.png"
echo "wrote $out/settings-menu-{dark,light}.png"
