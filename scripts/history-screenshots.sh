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

for listener in 192.168.10.10:80 192.168.10.11:8080 192.168.10.13:80 192.168.10.14:80 \
    192.168.10.15:80 192.168.10.16:80; do
    ip netns exec "$ns" python3 -m http.server --bind "${listener%:*}" "${listener#*:}" \
        --directory "$work" >/dev/null 2>&1 &
    server_pids+=($!)
done

mkdir -p "$work/config/Zelk"
python3 - "$work/config/Zelk/ZelkDeviceDiscovery.json" <<'PY'
import json, sys
groups = [
    {"id": "1718000000001", "name": "Rack Principal"},
    {"id": "1718000000002", "name": "Casa de Máquinas"},
    {"id": "1718000000003", "name": "Escritório"},
    {"id": "1718000000004", "name": "Galpão"},
]
devices = [
    ("Fonte Rack 01", "ZELK-FONTE-RACK-01", "192.168.10.10", "80", 0),
    ("PDU Rack A", "ZELK-PDU-RACK-A", "192.168.10.11", "8080", 0),
    ("Filtro de Linha", "ZELK-FILTRO-LINHA", "192.168.10.12", "80", 0),
    ("Controlador Solar", "ZELK-CONTROLADOR-SOLAR", "192.168.10.13", "80", 1),
    ("Inversor Galpão", "ZELK-INVERSOR-GALPAO", "192.168.10.14", "80", 1),
    ("Sensor Temperatura 01", "ZELK-SENSOR-TEMP-01", "192.168.10.15", "80", 2),
    ("Patch Panel PoE 24", "ZELK-POE-PATCH-24", "192.168.10.16", "80", 2),
]
stamp = "2025-05-12T09:30:00.000"
equipments = [{
    "id": str(1718000001000 + i), "customName": name, "host": host,
    "mac": "A4:C1:38:10:00:%02X" % (i + 1), "ip": ip, "porta": port, "zelkOs": "3.2.7",
    "hardware": "HW 2.1", "modelo": "14", "groupId": groups[group]["id"], "protocol": "http",
    "createdAt": stamp, "updatedAt": stamp,
} for i, (name, host, ip, port, group) in enumerate(devices)]
with open(sys.argv[1], "w") as f:
    json.dump({"is_dark_mode": True,
               "saved_equipments_v1": json.dumps(equipments, ensure_ascii=False),
               "saved_groups_v1": json.dumps(groups, ensure_ascii=False)}, f, ensure_ascii=False)
PY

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
