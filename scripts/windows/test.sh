#!/usr/bin/env bash
# The Windows tests under Wine, after the Linux ones (scripts/test.sh calls this): builds the
# Windows program, its tests and the installer (scripts/windows/build.sh), then runs them with
# CTest in the Windows build folder. Without a toolchain at hand it says SKIP and succeeds.
# Usage: scripts/windows/test.sh [LINUX_BUILD_DIR]   (the Linux build gives x11-close-window and
# device-sim, which the window and discovery tests use)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
linux_build="${1:-$root/build}"
if ! prefix="$("$root/scripts/windows/toolchain.sh" 2>/dev/null)"; then
    echo "SKIP: Windows tests under Wine: no Windows toolchain (set ZELK_WINDOWS_TOOLCHAIN_ARCHIVE, or run scripts/windows/toolchain.sh --build)"
    exit 0
fi
"$root/scripts/windows/build.sh" "$root/build-windows"
export ZELK_WINDOWS_TOOLCHAIN="$prefix"
export ZELK_CLOSE_WINDOW="$linux_build/bin/x11-close-window"
export ZELK_DEVICE_SIM="$linux_build/bin/device-sim"

# One Wine prefix is made here and copied for each test: each test still starts from a fresh one.
template="$(mktemp -d "${TMPDIR:-/tmp}/zelk-wine-template.XXXXXX")"
trap 'rm -rf "$template"' EXIT
WINEPREFIX="$template" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
WINEPREFIX="$template" /usr/lib/wine/wineserver -w
export ZELK_WINE_TEMPLATE="$template"

cd "$root/build-windows"
ctest --output-on-failure --timeout 600 -j2
