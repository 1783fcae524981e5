#!/usr/bin/env bash
# The Windows program under Wine in its own Xvfb server, with Qt's windows platform: the window
# titled "Zelk Device Discovery", 1000 x 600, a screenshot (SCREENSHOT, to look at), and closing
# it ends the program cleanly.
# Usage: wine_smoke.sh PROGRAM.exe SCREENSHOT [X11_CLOSE_WINDOW]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/xvfb.sh"
source "$here/wine_window.sh"
program="$1" screenshot="$2" close_tool="${3:-${ZELK_CLOSE_WINDOW:-}}"
for tool in Xvfb xwininfo xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done
work="$(mktemp -d)"
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@"; then echo "PASS: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}
start_xvfb "$work" 1600x1000x24 || { echo "FAIL: Xvfb"; exit 1; }
check_window_opens_and_closes "'$here/../../scripts/windows/wine_run.sh' '$program'" "$screenshot" "$close_tool"
exit $((failures != 0))
