#!/usr/bin/env bash
# The installer under Wine, as an administrator would run it unattended: /S installs the program
# for all users with its Start-menu entry and its firewall rule, the installed program starts on
# its own (its window opens and closes), and the uninstaller (/S) removes the program, the entry
# and the rule but leaves the user's saved list alone.
# Usage: wine_installer.sh PACKAGE_DIR NETSH_RECORDER.exe   (X11_CLOSE_WINDOW in ZELK_CLOSE_WINDOW)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/xvfb.sh"
source "$here/wine_window.sh"
setup="$(ls "$1"/zelk-device-discovery-*-setup.exe 2>/dev/null | head -n1)"
recorder="$2"
[ -f "$setup" ] || { echo "FAIL: no installer in $1 (scripts/windows/build.sh makes it)"; exit 1; }
for tool in Xvfb xwininfo xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 0; }
done

work="$(mktemp -d)"
# Wine runs its own netsh unless told to take the one in system32 (the recorder).
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;netsh.exe=n" WINEPREFIX="$work/prefix"
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@"; then echo "PASS: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}
wine() { /usr/lib/wine/wine64 "$@"; /usr/lib/wine/wineserver -w; }

mkdir -p "$WINEPREFIX"
if [ -n "${ZELK_WINE_TEMPLATE:-}" ] && [ -d "$ZELK_WINE_TEMPLATE" ]; then
    cp -a "$ZELK_WINE_TEMPLATE/." "$WINEPREFIX/"
else
    wine wineboot -i >/dev/null 2>&1
fi
drive="$WINEPREFIX/drive_c"
cp "$recorder" "$drive/windows/system32/netsh.exe"
installed="$drive/Program Files/Zelk Device Discovery"
menu_entry="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelk Device Discovery.lnk"
rule='name="Zelk Device Discovery (UDP 30303)"'

wine "$setup" /S
check "the installer put the program, App, the tool and the uninstaller in Program Files" \
    test -f "$installed/Zelk_Device_Discovery.exe" -a -f "$installed/App.dll" \
    -a -f "$installed/zelk-discovery.exe" -a -f "$installed/uninstall.exe"
check "Qt's DLLs, the MinGW runtime, the plug-ins and the Portuguese catalogue came along" \
    test -f "$installed/Qt6Widgets.dll" -a -f "$installed/libstdc++-6.dll" \
    -a -f "$installed/plugins/platforms/qwindows.dll" -a -f "$installed/plugins/sqldrivers/qsqlite.dll" \
    -a -f "$installed/translations/qtbase_pt_BR.qm"
check "the Start menu of all users has the entry" test -f "$menu_entry"
check "the installer added the inbound rule for UDP 30303 for the program" \
    grep -q "add rule $rule dir=in action=allow protocol=UDP localport=30303 program=\"C:\\\\Program Files\\\\Zelk Device Discovery\\\\Zelk_Device_Discovery.exe\"" "$drive/netsh.log"

# The user's saved list, where the program keeps it on Windows.
profile="$(ls -d "$drive/users/"*/AppData/Local | grep -v '/Public/' | head -n1)"
mkdir -p "$profile/Zelk"
saved="$profile/Zelk/ZelkDeviceDiscovery.json"
cp "$here/../equipment/data/saved_lists_preferences.json" "$saved"

start_xvfb "$work" 1600x1000x24 || { echo "FAIL: Xvfb"; exit 1; }
check_window_opens_and_closes "/usr/lib/wine/wine64 '$installed/Zelk_Device_Discovery.exe'" "" \
    "${ZELK_CLOSE_WINDOW:-}"

wine "$installed/uninstall.exe" /S
check "the uninstaller removed the program folder" test ! -e "$installed"
check "the uninstaller removed the Start-menu entry" test ! -e "$menu_entry"
check "the uninstaller removed the firewall rule" grep -q "delete rule $rule" <(tail -n1 "$drive/netsh.log")
check "the user's saved list is still there, unchanged" \
    cmp -s "$saved" "$here/../equipment/data/saved_lists_preferences.json"
exit $((failures != 0))
