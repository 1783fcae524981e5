# Sourced by the saved-tab screenshot scripts: checks what they need, and prepares their scene, a
# network namespace whose loopback holds the devices' addresses (192.168.10.10-30: listening ones
# are online, the others refuse and show offline), a work folder, and the cleanup of both, of
# the servers in server_pids, of the program in app_pid and of Xvfb on exit. Then serve starts
# the devices' web servers and write_saved_lists the preferences file with the saved lists.
# Before sourcing: scene (a short name for the namespace).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

[ "$(id -u)" = 0 ] || { echo "needs root for the network namespace" >&2; exit 1; }
for tool in Xvfb xdotool import ip python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
ns="zelk-$scene-shot-$$"
server_pids=()
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$ns"
ip -n "$ns" link set lo up
for host_part in $(seq 10 30); do
    ip -n "$ns" addr add "192.168.10.$host_part/24" dev lo
done

# serve ADDRESS:PORT...: a small HTTP server in the namespace on each, so that device is online.
serve() {
    local listener
    for listener in "$@"; do
        ip netns exec "$ns" python3 -m http.server --bind "${listener%:*}" "${listener#*:}" \
            --directory "$work" >/dev/null 2>&1 &
        server_pids+=($!)
    done
}

# write_saved_lists SENSOR PATCH_PANEL: the preferences file (dark theme) with four groups and
# seven devices on 192.168.10.10-14; the last two, the sensor and the PoE patch panel, at the
# ADDRESS:PORT given.
write_saved_lists() {
    mkdir -p "$work/config/Zelk"
    python3 - "$work/config/Zelk/ZelkDeviceDiscovery.json" "$1" "$2" <<'PY'
import json, sys
groups = [
    {"id": "1718000000001", "name": "Rack Principal"},
    {"id": "1718000000002", "name": "Casa de Máquinas"},
    {"id": "1718000000003", "name": "Escritório"},
    {"id": "1718000000004", "name": "Galpão"},
]
sensor, patch_panel = (a.split(":") for a in sys.argv[2:4])
devices = [
    ("Fonte Rack 01", "ZELK-FONTE-RACK-01", "192.168.10.10", "80", 0),
    ("PDU Rack A", "ZELK-PDU-RACK-A", "192.168.10.11", "8080", 0),
    ("Filtro de Linha", "ZELK-FILTRO-LINHA", "192.168.10.12", "80", 0),
    ("Controlador Solar", "ZELK-CONTROLADOR-SOLAR", "192.168.10.13", "80", 1),
    ("Inversor Galpão", "ZELK-INVERSOR-GALPAO", "192.168.10.14", "80", 1),
    ("Sensor Temperatura 01", "ZELK-SENSOR-TEMP-01", *sensor, 2),
    ("Patch Panel PoE 24", "ZELK-POE-PATCH-24", *patch_panel, 2),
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
}
