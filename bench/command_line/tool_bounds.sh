#!/usr/bin/env bash
# Prints how long zelk-discovery takes and how much memory it holds at its peak where hostile or
# dead peers could make it wait or grow without bound:
#   check: saved devices that never answer (a loopback listener whose queue is full) and a list
#          of which a third never answers, the rest accepted at once;
#   scan:  10,000 replies whose host line is 65,000 characters long, sent from a device
#          namespace while the tool listens in its own (needs root and iproute2).
# Usage: bench/command_line/tool_bounds.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
tool="${ZELK_DISCOVERY:-$build/bin/zelk-discovery}"
[ -x "$tool" ] || { echo "build zelk-discovery first" >&2; exit 1; }
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    ip netns del "zelk-bound-app-$$" 2>/dev/null || true
    ip netns del "zelk-bound-dev-$$" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Two loopback ports: one that never answers, one that accepts every connection.
python3 - "$work/ports" <<'PY' &
import socket, sys, threading
hang = socket.socket(); hang.bind(("127.0.0.1", 0)); hang.listen(0)
filler = socket.create_connection(hang.getsockname())  # fills the queue: later SYNs are dropped
live = socket.socket(); live.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
live.bind(("127.0.0.1", 0)); live.listen(4096)
open(sys.argv[1], "w").write(f"{hang.getsockname()[1]} {live.getsockname()[1]}\n")
while True:
    connection, _ = live.accept(); connection.close()
PY
pids+=($!)
while [ ! -s "$work/ports" ]; do sleep 0.1; done
read -r dead_port live_port <"$work/ports"

# A backup of `count` devices, every `every`-th one (1: all) on the port that never answers.
backup() {
    python3 - "$1" "$2" "$dead_port" "$live_port" <<'PY'
import json, sys
count, every, dead, live = map(int, sys.argv[1:])
equipments = [{"id": str(i), "customName": f"D{i}", "ip": "127.0.0.1",
               "porta": str(dead if i % every == 0 else live), "groupId": "g",
               "createdAt": "2024-03-05T14:07:09.123", "updatedAt": "2024-03-05T14:07:09.123"}
              for i in range(count)]
print(json.dumps({"version": "1.0", "exportDate": "2024-03-05T14:07:09.123",
                  "groups": [{"id": "g", "name": "Geral"}], "equipments": equipments}))
PY
}

# Wall time, peak resident memory and the size of what the command printed.
measure() {
    local label="$1"; shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" || true
    read -r seconds kilobytes < <(tail -n 1 "$work/time")
    printf '%-52s %8.2f s %6d MB peak %10d bytes out\n' "$label" "$seconds" \
        "$((kilobytes / 1024))" "$(wc -c <"$work/out")"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
backup 1 1 >"$work/one.json"
backup 300 1 >"$work/300.json"
backup 1000 1 >"$work/1000.json"
backup 10000 3 >"$work/10000.json"
measure "check: 1 device that never answers" "$tool" check "$work/one.json"
measure "check: 300 devices that never answer" "$tool" check "$work/300.json"
measure "check: 1,000 that never answer, --timeout 1" "$tool" check "$work/1000.json" --timeout 1
measure "check: 10,000 devices, a third never answer" "$tool" check "$work/10000.json"

if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null; then
    echo "scan: skipped (needs root and iproute2 for the namespaces)"
    exit 0
fi
app="zelk-bound-app-$$"; dev="zelk-bound-dev-$$"
ip netns add "$app"; ip netns add "$dev"
ip link add "za$$" netns "$app" type veth peer name "zd$$" netns "$dev"
ip -n "$app" addr add 10.91.0.1/24 dev "za$$"; ip -n "$dev" addr add 10.91.0.2/24 dev "zd$$"
ip -n "$app" link set "za$$" up; ip -n "$dev" link set "zd$$" up
ip -n "$app" link set lo up; ip -n "$dev" link set lo up
ip -n "$app" route add default dev "za$$"
# 10,000 distinct devices, each host line 65,000 characters, sent while the scan listens.
ip netns exec "$dev" python3 - <<'PY' &
import socket, time
time.sleep(1.0)
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 8 << 20)
host = "H" * 65000
for i in range(10000):
    reply = f"{host}\n02:BB:{i >> 24 & 255:02X}:{i >> 16 & 255:02X}:{i >> 8 & 255:02X}:{i & 255:02X}\nB\n12\n3.2.0\n80"
    s.sendto(reply.encode(), ("10.91.0.1", 30303))
    if i % 200 == 0:
        time.sleep(0.01)
PY
pids+=($!)
measure "scan: 10,000 replies with a 65,000-character host" \
    ip netns exec "$app" "$tool" scan --timeout 5
grep -m1 "dispositivo(s) encontrado(s)" "$work/out" || true
