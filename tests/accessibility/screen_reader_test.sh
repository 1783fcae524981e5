#!/usr/bin/env bash
# Starts the real program under Xvfb with a session bus and the accessibility bus, and walks its
# accessible tree with the screen-reader client (screen_reader_walk.py). Exits 77 (skipped) when
# what it needs is missing.
set -u
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (packages xvfb, dbus-x11, at-spi2-core)"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: the AT-SPI client is missing (package python3-pyatspi)"
    exit 77
fi

if [ -z "${ZELK_INSIDE_SESSION:-}" ]; then
    export ZELK_INSIDE_SESSION=1
    exec timeout 120 dbus-run-session -- "$0" "$@"
fi

home="$(mktemp -d)"
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display <&3 || { echo "SKIP: Xvfb did not start"; exit 77; }
cleanup() {
    kill "${app_pid:-}" "${bus_pid:-}" "$xvfb_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

export DISPLAY=":$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
sleep 1
"$program" >/dev/null 2>&1 &
app_pid=$!
/usr/bin/python3 "$here/screen_reader_walk.py"
