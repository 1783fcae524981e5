#!/usr/bin/env bash
# Takes the README screenshots of the reachability history: seeds a private preferences file
# with a few groups and devices and a history file with a day of checks of each (a month for
# the first one), written by history-dialog-bench through the history store; starts the real
# program in its own X server and network namespace, where some device addresses answer (small
# HTTP servers) and others refuse; and saves the rows with their 24-hour strips and the
# "Histórico" dialog of the first device (opened from its row menu with the
# keyboard) in the dark and the light theme.
# Needs root (network namespace), Xvfb, xdotool, ImageMagick's import and python3.
# Usage: scripts/history-screenshots.sh [build folder] [output folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
program="$build/bin/Zelk_Device_Discovery"
writer="$build/bin/history-dialog-bench"
[ -x "$program" ] || { echo "build Zelk_Device_Discovery first" >&2; exit 1; }
[ -x "$writer" ] || { echo "build history-dialog-bench first" >&2; exit 1; }
scene=history
source "$root/scripts/saved-scene.sh"

serve 192.168.10.10:80 192.168.10.11:8080 192.168.10.13:80 192.168.10.14:80 \
    192.168.10.15:80 192.168.10.16:80
write_saved_lists 192.168.10.15:80 192.168.10.16:80

mkdir -p "$work/data/Zelk"
QT_QPA_PLATFORM=offscreen "$writer" --write-sample "$work/data/Zelk/history.sqlite" >/dev/null

start_xvfb "$work" 1400x900x24 || exit 1

ip netns exec "$ns" env DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" \
    QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window 10 || { echo "the window did not appear" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1

click() { # x y, relative to the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
}
open_history_of_first_device() {
    click 941 262 # "Mais Ações" of the first device
    sleep 0.5
    xdotool key Down Down Down Return # "Histórico"
    sleep 1.5
}

mkdir -p "$out"
click 585 40 # "Meus Dispositivos"
sleep 1.5    # the connection pass
xdotool mousemove --window "$window" 990 590
sleep 0.3
import -window "$window" "$out/history-strips-dark.png"
open_history_of_first_device
import -window "$window" "$out/history-dialog-dark.png"
xdotool key Escape
sleep 0.5

click 964 40 # theme switch
sleep 1.5
xdotool mousemove --window "$window" 990 590
sleep 0.3
import -window "$window" "$out/history-strips-light.png"
open_history_of_first_device
import -window "$window" "$out/history-dialog-light.png"
echo "wrote $out/history-{strips,dialog}-{dark,light}.png"
