#!/usr/bin/env bash
# Cross-builds the Windows program, its tests and the installer on this Debian machine:
#   scripts/windows/build.sh [BUILD_DIR]        (default build-windows/)
# The toolchain comes from toolchain.sh (ZELK_WINDOWS_TOOLCHAIN_ARCHIVE or a cached prefix).
# Results in BUILD_DIR/package/: zelk-device-discovery-<version>-setup.exe (NSIS, all users)
# and zelk-device-discovery-<version>-portable.zip; the installed layout in BUILD_DIR/stage/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-windows}"
"$root/scripts/windows/install-deps.sh"
prefix="$("$root/scripts/windows/toolchain.sh")"
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The installed layout, stripped of the debugging information (a tenth of the size).
stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

version="$(sed -n 's/^project(ZelkDeviceDiscovery VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
package="$build/package"
mkdir -p "$package"
setup="$package/zelk-device-discovery-$version-setup.exe"
makensis -V2 -DSTAGE="$stage" -DOUTFILE="$setup" "$build/installer.nsi"
zip="$package/zelk-device-discovery-$version-portable.zip"
rm -f "$zip"
(cd "$build" && cp -r stage "zelk-device-discovery-$version" &&
    cmake -E tar cf "$zip" --format=zip "zelk-device-discovery-$version" &&
    rm -rf "zelk-device-discovery-$version")
echo "$setup"
echo "$zip"
