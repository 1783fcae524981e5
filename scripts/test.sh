#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the real-window and network-namespace
# tests need an X server, which this script starts, and root for the namespaces). With clang
# installed, every fuzz target then runs for 30 seconds.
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
exit "$status"
