#!/usr/bin/env bash
# Installs the build into a DESTDIR and checks what a user of a Linux desktop gets: a valid menu
# entry and AppStream file, icons of every size, manual pages, a program that starts from where
# it was installed and shows its window, and a .deb with Debian's package names as dependencies
# and recommendations that lintian finds no error in. Exits 77 (skipped) when a checking tool is missing.
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
build="$1"
close_window="$2"
app_id=example.zelk.devicediscovery

for tool in desktop-file-validate appstreamcli dpkg-deb lintian cpack file readelf Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() { # description, command...
    local description="$1"; shift
    if "$@" >"$work/check.log" 2>&1; then
        echo "PASS: $description"
    else
        echo "FAIL: $description"; cat "$work/check.log"; failures=$((failures + 1))
    fi
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1; }
usr="$work/root/usr"

check "desktop-file-validate accepts the menu entry" \
    desktop-file-validate "$usr/share/applications/$app_id.desktop"
check "appstreamcli validate accepts the metainfo" \
    appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256 512; do
    check "icon ${size}x${size}" grep -q "PNG image data, $size x $size," \
        <(file "$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
check "the manual page of zelk-discovery holds its help" \
    grep -q "Estado de saída" <(zcat "$usr/share/man/man1/zelk-discovery.1.gz")
check "the program's run path leads to its private libraries, never to the build" \
    grep -q 'RUNPATH.*\[\$ORIGIN/../lib/zelk-device-discovery\]$' \
    <(readelf -d "$usr/bin/Zelk_Device_Discovery")
check "the installed zelk-discovery starts" "$usr/bin/zelk-discovery" --help

# The installed program, started under its own X server, finds App where it was installed.
start_xvfb "$work" 1600x1000x24 || exit 1
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$usr/bin/Zelk_Device_Discovery" >"$work/app.log" 2>&1 &
app_pid=$!
# A loaded machine may take a while to show the first frame.
wait_for_window 60
check "the installed program shows its window" test -n "$window"
if [ -n "$window" ]; then
    "$close_window" "$window"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
fi
kill "$app_pid" 2>/dev/null
[ -n "$window" ] || cat "$work/app.log"

# The Debian package.
if cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    deb="$(ls "$work"/package/*.deb)"
    dpkg-deb --info "$deb" >"$work/info.txt"
    # libsimdjson14: the preferences file's reader.
    for package in libqt6widgets6 libqt6network6 libqt6core6 libc6 libsimdjson14 qt6-qpa-plugins; do
        check "the package depends on $package" grep -qE "^ Depends:.*\b$package\b" "$work/info.txt"
    done
    # Qt's texts, and the platform themes that give Qt the desktop's own file dialogs.
    for package in qt6-translations-l10n qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme; do
        check "the package recommends $package" grep -qE "^ Recommends:.*\b$package\b" "$work/info.txt"
    done
    check "the package holds the program, App and the command-line tool" bash -c "
        dpkg-deb -c '$deb' | grep -q ' ./usr/bin/Zelk_Device_Discovery$' &&
        dpkg-deb -c '$deb' | grep -q ' ./usr/lib/zelk-device-discovery/libApp.so$' &&
        dpkg-deb -c '$deb' | grep -q ' ./usr/bin/zelk-discovery$'"
    lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1
    echo "--- lintian"; cat "$work/lintian.txt"
    check "lintian reports no error" bash -c "! grep -q '^E: ' '$work/lintian.txt'"
else
    echo "FAIL: cpack"; cat "$work/cpack.log"; failures=$((failures + 1))
fi

exit $((failures > 0))
