#!/usr/bin/env bash
# Takes the README screenshots of the saved devices tab: seeds a private preferences file with a
# few groups and devices, starts the real program in its own X server and network namespace,
# where some device addresses answer (small HTTP servers) and others refuse, and saves the
# window in the dark and the light theme, then the export dialog of a group (opened from the
# keyboard) and a group folded by a click on its header, which then shows the focus ring.
# Needs root (network namespace), Xvfb, xdotool, ImageMagick's import and python3.
# Usage: scripts/saved-screenshots.sh [build folder] [output folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
program="$build/bin/Zelk_Device_Discovery"
[ -x "$program" ] || { echo "build Zelk_Device_Discovery first" >&2; exit 1; }
scene=saved
source "$root/scripts/saved-scene.sh"

serve 192.168.10.10:80 192.168.10.11:8080 192.168.10.13:80 192.168.10.20:80
write_saved_lists 192.168.10.20:80 192.168.10.21:443

start_xvfb "$work" 1400x900x24 || exit 1

ip netns exec "$ns" env DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$program" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window 10 || { echo "the window did not appear" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1

click() { # x y, relative to the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

mkdir -p "$out"
click 585 40 # "Meus Dispositivos"
sleep 1.5    # the connection pass
xdotool mousemove --window "$window" 420 255 # hover one row
sleep 0.5
import -window "$window" "$out/saved-dark.png"

click 964 40 # theme switch
sleep 1.5
xdotool mousemove --window "$window" 420 255
sleep 0.5
import -window "$window" "$out/saved-light.png"

click 941 203 # "Opções do Grupo" of the first group
sleep 0.5
xdotool key Down Down Return # "Exportar Grupo"
sleep 1
import -window "$window" "$out/saved-export-light.png"
xdotool key Escape
sleep 0.5
click 300 456 # the header of the second group: folds it and takes the focus
sleep 0.5
xdotool mousemove --window "$window" 990 590
sleep 0.3
import -window "$window" "$out/saved-folded-light.png"
echo "wrote $out/saved-{dark,light,export-light,folded-light}.png"
