#!/usr/bin/env bash
# Figures of the Windows build under Wine beside the Linux build on the same machine (as root, for
# the network namespaces). Prints, each repeated RUNS times (default 3), with the load averages:
# - first frame: from start until the window is painted, the program against an empty Qt window
#   (bench/windows/empty_window.cpp) built the same way, under Wine in one warm Wine prefix;
# - a burst of 50,000 replies listed by `zelk-discovery scan` (device-sim --generate 50000 in a
#   second namespace), under Wine and on Linux;
# - a pass of `zelk-discovery check` over 10,000 saved devices on loopback (half accept, half
#   refuse), under Wine and on Linux.
# Usage: sudo bench/windows/wine_figures.sh [RUNS]   (after scripts/build.sh and scripts/windows/build.sh)
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${1:-3}"
win="$root/build-windows"
linux="$root/build"
source "$root/scripts/xvfb.sh"
qt="$("$root/scripts/windows/toolchain.sh")" || exit 1
work="$(mktemp -d)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$work/prefix"
export WINEPATH="Z:${qt//\//\\}\\bin" QT_PLUGIN_PATH="Z:$qt/plugins"
suffix="f$$"
app_ns="zelk-fig-app-$suffix" sim_ns="zelk-fig-sim-$suffix"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    ip netns exec "$app_ns" /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null
    ip netns del "$app_ns" 2>/dev/null; ip netns del "$sim_ns" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
now_ms() { date +%s%3N; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- first frame
empty="$win/bin/empty_window.exe"
[ -f "$empty" ] || x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -I"$qt/include" -I"$qt/include/QtCore" \
    -I"$qt/include/QtGui" -I"$qt/include/QtWidgets" "$root/bench/windows/empty_window.cpp" \
    -o "$empty" -L"$qt/lib" -lQt6Widgets -lQt6Gui -lQt6Core -mwindows 2>/dev/null
start_xvfb "$work" 1600x1000x24 || exit 1
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
first_frame() { # PROGRAM.exe: milliseconds from start until its window is painted
    local started ended window=""
    started=$(now_ms)
    /usr/lib/wine/wine64 "$1" >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1200); do
        window="$(xdotool search --onlyvisible --name '^Zelk Device Discovery$' 2>/dev/null | head -n1)"
        if [ -n "$window" ] && [ "$(import -window "$window" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)" != 0 ]; then
            break
        fi
        sleep 0.05
    done
    ended=$(now_ms)
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    /usr/lib/wine/wineserver -w
    echo $((ended - started))
}
first_frame "$win/bin/Zelk_Device_Discovery.exe" >/dev/null # warms the prefix
for i in $(seq "$runs"); do
    echo "first frame under Wine, run $i: program $(first_frame "$win/bin/Zelk_Device_Discovery.exe") ms, empty window $(first_frame "$empty") ms (load $(cut -d' ' -f1 /proc/loadavg))"
done
/usr/lib/wine/wineserver -k 2>/dev/null

# --- the two namespaces for the burst
ip netns add "$app_ns" && ip netns add "$sim_ns" &&
    ip link add "za$suffix" netns "$app_ns" type veth peer name "zs$suffix" netns "$sim_ns" &&
    ip -n "$app_ns" addr add 10.79.0.1/24 dev "za$suffix" &&
    ip -n "$app_ns" link set lo up && ip -n "$app_ns" link set "za$suffix" up &&
    ip -n "$app_ns" route add default via 10.79.0.254 dev "za$suffix" &&
    ip -n "$sim_ns" link set lo up && ip -n "$sim_ns" link set "zs$suffix" up &&
    ip -n "$sim_ns" addr add 10.79.0.10/24 dev "zs$suffix" || exit 1
ip netns exec "$sim_ns" "$linux/bin/device-sim" --quiet --generate 50000 >/dev/null 2>&1 &
pids+=($!)
burst() { # label command...: rows listed and seconds taken by a scan of 5 s
    local started ended rows
    started=$(now_ms)
    rows=$(ip netns exec "$app_ns" "$@" scan --timeout 5 --format csv 2>/dev/null | tail -n +2 | wc -l)
    ended=$(now_ms)
    echo "$rows devices listed in $(((ended - started)))ms"
}
ip netns exec "$app_ns" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
for i in $(seq "$runs"); do
    echo "50,000-reply burst, run $i: Wine $(burst /usr/lib/wine/wine64 "$win/bin/zelk-discovery.exe"); Linux $(burst "$linux/bin/zelk-discovery") (load $(cut -d' ' -f1 /proc/loadavg))"
done
ip netns exec "$app_ns" /usr/lib/wine/wineserver -k 2>/dev/null

# --- a pass over 10,000 saved devices on loopback
python3 -u -c '
import socket
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(4096)
print(s.getsockname()[1])
while True:
    s.accept()[0].close()
' >"$work/device.port" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/device.port" ] && break; sleep 0.1; done
python3 - "$(head -n1 "$work/device.port")" >"$work/backup.json" <<'PY'
import json, sys
port = sys.argv[1]
stamp = "2024-03-05T14:07:09.123"
equipments = [{"id": f"e{i}", "customName": f"D{i}", "ip": "127.0.0.1",
               "porta": port if i % 2 else "1", "groupId": "g1",
               "createdAt": stamp, "updatedAt": stamp} for i in range(10000)]
print(json.dumps({"version": "1.0", "exportDate": stamp,
                  "groups": [{"id": "g1", "name": "G"}], "equipments": equipments}))
PY
pass_time() { # command...: milliseconds of one check pass and devices online
    local started ended online
    started=$(now_ms)
    online=$("$@" check "$work/backup.json" --timeout 5 --format prometheus 2>/dev/null | grep -c '^zelk_equipment_up{.*} 1$')
    ended=$(now_ms)
    echo "$((ended - started)) ms, $online online"
}
for i in $(seq "$runs"); do
    echo "10,000-device pass, run $i: Wine $(pass_time /usr/lib/wine/wine64 "$win/bin/zelk-discovery.exe"); Linux $(pass_time "$linux/bin/zelk-discovery") (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
