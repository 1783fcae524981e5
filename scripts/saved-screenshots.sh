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

for listener in 192.168.10.10:80 192.168.10.11:8080 192.168.10.13:80 192.168.10.20:80; do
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
    ("Sensor Temperatura 01", "ZELK-SENSOR-TEMP-01", "192.168.10.20", "80", 2),
    ("Patch Panel PoE 24", "ZELK-POE-PATCH-24", "192.168.10.21", "443", 2),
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
