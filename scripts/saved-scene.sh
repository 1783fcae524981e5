# Sourced by the saved-tab screenshot scripts: checks what they need, and prepares their scene, a
# network namespace whose loopback holds the devices' addresses (192.168.10.10-30: listening ones
# are online, the others refuse and show offline), a work folder, and the cleanup of both, of
# the servers in server_pids, of the program in app_pid and of Xvfb on exit.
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
