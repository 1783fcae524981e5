#!/usr/bin/env bash
# Prints the folder of a Windows (x86_64 MinGW-w64) toolchain prefix: Qt 6.4.2 for MinGW, QCoro,
# simdjson, nlohmann_json, SQLite and the MinGW runtime DLLs, with its CMake toolchain file
# `toolchain.cmake`. The prefix lives in a cache folder outside the checkout and is reused:
#   ZELK_WINDOWS_CACHE              the cache folder (default ~/.cache/zelk-windows)
#   ZELK_WINDOWS_TOOLCHAIN          an unpacked prefix to use as it is
#   ZELK_WINDOWS_TOOLCHAIN_ARCHIVE  a prebuilt archive (prefix/ at its top) to unpack into the cache
# With --build and neither of the last two, the prefix is built from Debian 12's own source
# packages (build-toolchain.sh beside this script; about an hour on two cores, needs root).
# Exits 1 with a line on the error output when no toolchain is at hand.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${ZELK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelk-windows}"
build=0
[ "${1:-}" = "--build" ] && build=1

usable() { [ -f "$1/toolchain.cmake" ] && [ -f "$1/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; }

if [ -n "${ZELK_WINDOWS_TOOLCHAIN:-}" ]; then
    usable "$ZELK_WINDOWS_TOOLCHAIN" || { echo "not a toolchain prefix: $ZELK_WINDOWS_TOOLCHAIN" >&2; exit 1; }
    (cd "$ZELK_WINDOWS_TOOLCHAIN" && pwd)
    exit 0
fi

archive="${ZELK_WINDOWS_TOOLCHAIN_ARCHIVE:-}"
if [ -n "$archive" ]; then
    [ -f "$archive" ] || { echo "no such toolchain archive: $archive" >&2; exit 1; }
    # The archive's name and size mark what was unpacked: another archive is unpacked anew.
    stamp="$(basename "$archive") $(stat -c %s "$archive")"
    target="$cache/archive"
    if ! usable "$target/prefix" || [ "$(cat "$target/stamp" 2>/dev/null)" != "$stamp" ]; then
        mkdir -p "$cache"
        unpacking="$(mktemp -d "$cache/unpacking.XXXXXX")"
        trap 'rm -rf "$unpacking"' EXIT
        tar -xJf "$archive" -C "$unpacking"
        usable "$unpacking/prefix" || { echo "the archive holds no toolchain prefix: $archive" >&2; exit 1; }
        echo "$stamp" >"$unpacking/stamp"
        rm -rf "$target"
        mv "$unpacking" "$target"
        trap - EXIT
    fi
    echo "$target/prefix"
    exit 0
fi

if usable "$cache/archive/prefix"; then
    echo "$cache/archive/prefix"
    exit 0
fi
if usable "$cache/built/prefix"; then
    echo "$cache/built/prefix"
    exit 0
fi
if ((build)); then
    "$here/build-toolchain.sh" "$cache/built" >&2
    echo "$cache/built/prefix"
    exit 0
fi
echo "no Windows toolchain: set ZELK_WINDOWS_TOOLCHAIN_ARCHIVE or ZELK_WINDOWS_TOOLCHAIN, or run $0 --build" >&2
exit 1
