#!/usr/bin/env bash
# Installs the Debian 12 packages that the Windows build and its tests under Wine need, only
# when missing: MinGW-w64, Wine, NSIS, the host's Qt tools (moc, rcc, uic of the same version).
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix wine64 nsis qt6-base-dev-tools imagemagick
    qt6-translations-l10n cmake ninja-build xvfb xdotool x11-utils iproute2 xz-utils)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
