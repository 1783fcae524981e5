#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, only when missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev
    libqt6sql6-sqlite sqlite3 libsqlite3-dev
    fonts-material-design-icons-iconfont fonts-dejavu-core
    qt6-translations-l10n
    xvfb xdotool x11-utils libx11-dev imagemagick iproute2
    at-spi2-core python3-pyatspi dbus-x11 dbus-daemon
    clang libclang-rt-14-dev
    prometheus prometheus-blackbox-exporter
    desktop-file-utils appstream lintian
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
