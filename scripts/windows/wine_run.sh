#!/usr/bin/env bash
# Runs a Windows program of the build under Wine in a fresh Wine prefix of its own, removed
# afterwards: wine_run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix is a copy of ZELK_WINE_TEMPLATE when that names one (made once by
# scripts/windows/test.sh, which saves the ~20 s of making each), a new one otherwise. Qt's DLLs
# and plug-ins come from the toolchain's prefix (ZELK_WINDOWS_TOOLCHAIN, else toolchain.sh).
# With ZELK_TEST_OUTPUT set (a Qt test), the test's report goes to that file and is printed
# afterwards: under Wine it reaches no pipe. With ZELK_WINE_SHARED_PREFIX set, the WINEPREFIX given is used and kept (a test that installs
# and then starts the program).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"; shift
qt="${ZELK_WINDOWS_TOOLCHAIN:-$("$here/toolchain.sh")}" || exit 1
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${ZELK_WINE_SHARED_PREFIX:-}" ]; then
    export WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zelk-wine.XXXXXX")"
    cleanup() {
        /usr/lib/wine/wineserver -k 2>/dev/null
        rm -rf "$WINEPREFIX"
    }
    trap cleanup EXIT
    if [ -n "${ZELK_WINE_TEMPLATE:-}" ] && [ -d "$ZELK_WINE_TEMPLATE" ]; then
        cp -a "$ZELK_WINE_TEMPLATE/." "$WINEPREFIX/"
    fi
fi
export WINEPATH="Z:${qt//\//\\}\\bin;Z:$(dirname "$(readlink -f "$program")" | sed 's#/#\\#g')"
export QT_PLUGIN_PATH="Z:$qt/plugins"
if [ -n "${ZELK_TEST_OUTPUT:-}" ]; then
    rm -f "$ZELK_TEST_OUTPUT"
    /usr/lib/wine/wine64 "$program" "$@" -o "Z:$ZELK_TEST_OUTPUT,txt"
    status=$?
    cat "$ZELK_TEST_OUTPUT" 2>/dev/null
else
    /usr/lib/wine/wine64 "$program" "$@"
    status=$?
fi
exit $status
