#!/usr/bin/env bash
# zelk-discovery.exe under Wine, each part in a fresh Wine prefix:
# - check: a saved device that accepts connections on loopback reads online, one whose port is
#   closed offline (exit 1), in the table and the Prometheus text;
# - scan: the probe broadcast from one network namespace, the Linux device simulator answering
#   from another joined by a veth pair; every device is listed with the card its reply came in on.
#   Needs root for the namespaces and DEVICE_SIM (the Linux build's device-sim); skipped otherwise.
# Usage: wine_tool.sh ZELK_DISCOVERY.exe [DEVICE_SIM]   (DEVICE_SIM also from ZELK_DEVICE_SIM)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1"
simulator="${2:-${ZELK_DEVICE_SIM:-}}"
run="$here/../../scripts/windows/wine_run.sh"
work="$(mktemp -d)"
pids=()
suffix="w$$"
app_ns="zelk-wine-app-$suffix"
sim_ns="zelk-wine-sim-$suffix"
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    ip netns del "$app_ns" 2>/dev/null
    ip netns del "$sim_ns" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@"; then echo "PASS: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

# --- check, on loopback
python3 -u -c '
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(64)
print(s.getsockname()[1])
while True:
    s.accept()[0].close()
' >"$work/device.port" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/device.port" ] && break; sleep 0.1; done
up_port="$(head -n1 "$work/device.port")"
down_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat >"$work/backup.json" <<JSON
{
  "version": "1.0",
  "exportDate": "2024-03-05T14:07:09.123",
  "groups": [{"id": "g1", "name": "Sala"}],
  "equipments": [
    {"id": "e1", "customName": "Fonte", "ip": "127.0.0.1", "porta": "$up_port", "groupId": "g1",
     "createdAt": "2024-03-05T14:07:09.123", "updatedAt": "2024-03-05T14:07:09.123"},
    {"id": "e2", "customName": "PDU", "ip": "127.0.0.1", "porta": "$down_port", "groupId": "g1",
     "createdAt": "2024-03-05T14:07:09.123", "updatedAt": "2024-03-05T14:07:09.123"}
  ]
}
JSON
"$run" "$tool" check "Z:$work/backup.json" --timeout 5 --format prometheus >"$work/check.prom" 2>"$work/check.err"
status=$?
check "check exits 1 with one device offline (got $status)" test "$status" = 1
check "the listening device reads online" \
    grep -q "^zelk_equipment_up{.*name=\"Fonte\".*} 1" "$work/check.prom"
check "the device on a closed port reads offline" \
    grep -q "^zelk_equipment_up{.*name=\"PDU\".*} 0" "$work/check.prom"
check "the online device's connect time is given" \
    grep -q "^zelk_equipment_connect_seconds{.*name=\"Fonte\"" "$work/check.prom"
check "the Prometheus text has plain line ends, as on Linux" bash -c "! grep -q $'\r' '$work/check.prom'"
if [ "$failures" -ne 0 ]; then cat "$work/check.prom" "$work/check.err"; fi

# --- scan, between two network namespaces
if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null || [ ! -x "$simulator" ]; then
    echo "SKIP: scan end to end needs root, ip and the Linux device-sim"
    exit $((failures != 0))
fi
# Wine lists no network card at all when the default route has no gateway: it has one here.
ip netns add "$app_ns" && ip netns add "$sim_ns" &&
    ip link add "za$suffix" netns "$app_ns" type veth peer name "zs$suffix" netns "$sim_ns" &&
    ip -n "$app_ns" addr add 10.78.0.1/24 dev "za$suffix" &&
    ip -n "$app_ns" link set lo up && ip -n "$app_ns" link set "za$suffix" up &&
    ip -n "$app_ns" route add default via 10.78.0.254 dev "za$suffix" &&
    ip -n "$sim_ns" link set lo up && ip -n "$sim_ns" link set "zs$suffix" up &&
    ip -n "$sim_ns" addr add 10.78.0.10/24 dev "zs$suffix" &&
    ip -n "$sim_ns" addr add 10.78.0.11/24 dev "zs$suffix" || { echo "FAIL: namespaces"; exit 1; }
ip netns exec "$sim_ns" "$simulator" --quiet \
    --device "from=10.78.0.10,host=ZELK-FONTE-01,mac=A4:C1:38:10:00:01,model=14,os=3.2.7,port=80" \
    --device "from=10.78.0.11,host=ZELK-PDU-02,mac=A4:C1:38:10:00:02,model=40,os=3.2.7,port=8080" \
    --generate 20 >"$work/sim.log" 2>&1 &
pids+=($!)
# The card is running once the link has its carrier.
for _ in $(seq 100); do
    ip -n "$app_ns" link show "za$suffix" | grep -q LOWER_UP && break
    sleep 0.1
done
# The Wine server makes the sockets: it starts inside the namespace with the tool.
ip netns exec "$app_ns" "$run" "$tool" scan --timeout 5 --format csv >"$work/scan.csv" 2>"$work/scan.err"
status=$?
check "scan exits 0 when devices answered (got $status)" test "$status" = 0
check "the two named devices are listed" \
    bash -c "grep -q 'ZELK-FONTE-01' '$work/scan.csv' && grep -q 'ZELK-PDU-02' '$work/scan.csv'"
check "every device answered (22 rows; got $(($(wc -l <"$work/scan.csv") - 1)))" \
    test "$(($(wc -l <"$work/scan.csv") - 1))" = 22
# Windows names the card itself (ethernet_N); its address and subnet are the namespace's.
check "each device carries the card its reply came in on" \
    bash -c "[ \"\$(grep -c '10.78.0.1/24' '$work/scan.csv')\" = 22 ]"
if [ "$failures" -ne 0 ]; then cat "$work/scan.csv" "$work/scan.err" "$work/sim.log"; fi
exit $((failures != 0))
