#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the real-window and network-namespace
# tests need an X server, which this script starts, and root for the namespaces). With clang
# installed, every fuzz target then runs for 30 seconds. With a Windows toolchain at hand
# (ZELK_WINDOWS_TOOLCHAIN_ARCHIVE, or one cached by scripts/windows/toolchain.sh), the Windows
# build and its tests under Wine run last; without one they are skipped with a SKIP line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
(cd "$root/build" && ctest --output-on-failure --timeout 600 "$@") || status=$?
if command -v clang++ >/dev/null; then
    "$root/scripts/fuzz.sh" 30 || status=1
else
    echo "SKIP: fuzzing needs clang++"
fi
"$root/scripts/windows/test.sh" "$root/build" || status=1
exit "$status"
