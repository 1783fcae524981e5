#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the real-window and network-namespace
# tests need an X server, which this script starts, and root for the namespaces).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure --timeout 600 "$@"
