#!/usr/bin/env bash
# Takes the README screenshots of the discovery tab: starts the real program in its own X
# server and network namespace, lets simulated devices answer from a second namespace joined
# by a veth pair, runs a search and saves the window in the dark and the light theme.
# Needs root (network namespaces), Xvfb, xdotool and ImageMagick's import.
# Usage: scripts/discovery-screenshots.sh [build folder] [output folder]
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/screenshots}"
program="$build/bin/Zelk_Device_Discovery"
simulator="$build/bin/device-sim"

[ "$(id -u)" = 0 ] || { echo "needs root for the network namespaces" >&2; exit 1; }
for tool in Xvfb xdotool import ip; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$program" ] && [ -x "$simulator" ] || { echo "build Zelk_Device_Discovery and device-sim first" >&2; exit 1; }

work="$(mktemp -d)"
suffix="$$"
app_ns="zelk-shot-app-$suffix"
sim_ns="zelk-shot-sim-$suffix"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${sim_pid:-}" ] && kill "$sim_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    ip netns del "$app_ns" 2>/dev/null || true
    ip netns del "$sim_ns" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Two namespaces on one link: the application broadcasts on its side only.
ip netns add "$app_ns"
ip netns add "$sim_ns"
ip link add "za$suffix" netns "$app_ns" type veth peer name "zs$suffix" netns "$sim_ns"
ip -n "$app_ns" addr add 10.77.0.1/24 dev "za$suffix"
ip -n "$app_ns" link set lo up
ip -n "$app_ns" link set "za$suffix" up
ip -n "$app_ns" route add default dev "za$suffix"
ip -n "$sim_ns" link set lo up
ip -n "$sim_ns" link set "zs$suffix" up
for host_part in $(seq 10 30); do
    ip -n "$sim_ns" addr add "10.77.0.$host_part/24" dev "zs$suffix"
done

ip netns exec "$sim_ns" "$simulator" --quiet \
    --device "from=10.77.0.10,host=ZELK-FONTE-RACK-01,mac=A4:C1:38:10:00:01,hardware=HW 2.1,model=14,os=3.2.7,port=80" \
    --device "from=10.77.0.11,host=ZELK-MPPT-CASA-MAQUINAS,mac=A4:C1:38:10:00:02,hardware=HW 1.4,model=20,os=3.2.5,port=8080" \
    --device "from=10.77.0.12,host=ZELK-INVERSOR-GALPAO,mac=A4:C1:38:10:00:03,hardware=HW 3.0,model=25,os=3.1.9,port=80" \
    --device "from=10.77.0.13,host=ZELK-PDU-DATACENTER-RACK-A-POSICAO-42-SUPERIOR,mac=A4:C1:38:10:00:04,hardware=HW 2.0,model=40,os=3.2.7,port=80" \
    --device "from=10.77.0.14,host=ZELK-PDU-RACK-B,mac=00:00:00:00:00:00,hardware=HW 2.0,model=36,os=3.2.7,port=80" \
    --device "from=10.77.0.15,host=ZELK-SENSOR-TEMP-01,mac=A4:C1:38:10:00:06,hardware=HW 1.0,model=54,os=3.0.2,port=80" \
    --device "from=10.77.0.15,host=ZELK-SENSOR-TEMP-02,mac=A4:C1:38:10:00:07,hardware=HW 1.0,model=54,os=3.0.2,port=80" \
    --device "from=10.77.0.16,host=ZELK-POE-PATCH-24,mac=02:D7:E5:A0:00:00,hardware=HW 1.2,model=50,os=3.2.0,port=443" \
    --device "from=10.77.0.17,host=ZELK-FILTRO-LINHA,mac=A4:C1:38:10:00:09,lines=2" \
    --device "from=10.77.0.18,host=ZELK-CONTROLADOR-SOLAR,mac=A4:C1:38:10:00:0A,hardware=HW 1.1,model=17,os=3.1.4,port=80" \
    >"$work/sim.log" 2>&1 &
sim_pid=$!

start_xvfb "$work" 1400x900x24 || exit 1

# A private home keeps the user's preferences and picture cache out of it.
ip netns exec "$app_ns" env DISPLAY="$DISPLAY" HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$program" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_window 10 || { echo "the window did not appear" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 1

click() { # x y, relative to the window
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

mkdir -p "$out"
click 880 128 # "Procurar Dispositivos"
sleep 4.5     # the run's reply window
xdotool mousemove --window "$window" 500 330 # hover one row
sleep 0.5
import -window "$window" "$out/discovery-dark.png"

click 964 40 # theme switch
sleep 1.5
xdotool mousemove --window "$window" 500 330
sleep 0.5
import -window "$window" "$out/discovery-light.png"
echo "wrote $out/discovery-dark.png and $out/discovery-light.png"
