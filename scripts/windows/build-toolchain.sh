#!/usr/bin/env bash
# Builds the libraries that a Windows (x86_64, MinGW-w64) build of the project links, from
# Debian 12's own source packages where Debian has them: SQLite 3.40, Qt 6.4.2 qtbase (Core, Gui,
# Widgets, Network with Schannel, Sql with SQLite, Test, Concurrent), simdjson 3.0.1,
# nlohmann::json 3.11.2; QCoro 0.8.0 from its v0.8.0 release (Debian's archive lacks its source).
# Result: WORK_DIR/prefix and its archive. Called by toolchain.sh --build.
# Usage: build-toolchain.sh WORK_DIR   (needs root for apt-get; about an hour on 2 cores)
#   ZELK_QCORO_ARCHIVE  a local copy of QCoro's v0.8.0 release tarball; without it the tarball
#                       is downloaded, and either way it must match the checksum below.
set -euo pipefail
work=$(readlink -f "${1:?work dir}")
qcoro_sha256=49b9e04c88e035edac571f18ba23a6cb3cf575de3b798894f320d9414d5c6d40
qcoro_url=https://github.com/qcoro/qcoro/archive/refs/tags/v0.8.0.tar.gz
prefix=$work/prefix; jobs=${JOBS:-2}
mkdir -p "$work/src" "$prefix"
export DEBIAN_FRONTEND=noninteractive
need=()
for p in g++-mingw-w64-x86-64-posix cmake ninja-build tcl qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils curl; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
((${#need[@]})) && apt-get install -y -q "${need[@]}"
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    >/etc/apt/sources.list.d/debian-src.sources
  apt-get update -q
fi
cd "$work/src"
if [[ ! -d qcoro-0.8.0 ]]; then
  if [[ -n ${ZELK_QCORO_ARCHIVE:-} ]]; then cp "$ZELK_QCORO_ARCHIVE" qcoro-0.8.0.tar.gz
  else curl -fsSL -o qcoro-0.8.0.tar.gz "$qcoro_url"; fi
  echo "$qcoro_sha256  qcoro-0.8.0.tar.gz" | sha256sum -c --quiet
  tar xzf qcoro-0.8.0.tar.gz
fi
qcoro_src=$work/src/qcoro-0.8.0
for p in qt6-base sqlite3 simdjson nlohmann-json3; do
  ls "$p"_*.dsc >/dev/null 2>&1 || apt-get source --download-only "$p"
done
tc=$work/toolchain.cmake
cat >"$tc" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
# The copy that travels with the prefix finds the prefix beside itself, wherever it is unpacked.
sed "s#$prefix#\${CMAKE_CURRENT_LIST_DIR}#" "$tc" >"$prefix/toolchain.cmake"
log() { echo "[$(date +%H:%M:%S)] $*"; }

# SQLite: the amalgamation made from Debian's source, as one DLL.
if [[ ! -f $prefix/bin/libsqlite3-0.dll ]]; then
  log sqlite
  rm -rf sqlite && mkdir sqlite && tar xJf sqlite3_*.orig.tar.xz -C sqlite --strip-components=1
  (cd sqlite && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null) # the amalgamation is made by host tools
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin"
  x86_64-w64-mingw32-gcc-posix -O2 -shared -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_THREADSAFE=1 \
    -DSQLITE_API='__declspec(dllexport)' sqlite/sqlite3.c -o "$prefix/bin/libsqlite3-0.dll" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp sqlite/sqlite3.h sqlite/sqlite3ext.h "$prefix/include/"
fi

# Qt 6.4.2 qtbase, cross-built against the host's own Qt tools of the same version.
if [[ ! -f $prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake ]]; then
  log qtbase
  [[ -d qtbase ]] || { mkdir qtbase && tar xJf qt6-base_*.orig.tar.xz -C qtbase --strip-components=1; }
  # Without OpenGL the Windows platform plug-in of 6.4.2 still reaches for the dynamic GL loader.
  sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    qtbase/src/plugins/platforms/windows/qwindowswindow.cpp
  cmake -S qtbase -B qtbase-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.dll.a" \
    -DFEATURE_sql_odbc=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
    -DFEATURE_tabletevent=OFF >"$work/qtbase-configure.log" 2>&1
  nice cmake --build qtbase-build --parallel "$jobs" >"$work/qtbase-build.log" 2>&1
  cmake --install qtbase-build >/dev/null
fi

# QCoro 0.8.0 (Core, Network).
if [[ ! -f $prefix/lib/cmake/QCoro6Core/QCoro6CoreConfig.cmake ]]; then
  log qcoro
  cmake -S "$qcoro_src" -B qcoro-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF \
    -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QML=OFF -DQCORO_WITH_QUICK=OFF \
    -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQML=OFF >"$work/qcoro.log" 2>&1
  nice cmake --build qcoro-build --parallel "$jobs" >>"$work/qcoro.log" 2>&1
  cmake --install qcoro-build >/dev/null
fi

# simdjson 3.0.1, static.
if [[ ! -f $prefix/lib/cmake/simdjson/simdjsonConfig.cmake ]]; then
  log simdjson
  rm -rf simdjson && mkdir simdjson && tar xzf simdjson_*.orig.tar.gz -C simdjson --strip-components=1
  cmake -S simdjson -B simdjson-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF >"$work/simdjson.log" 2>&1
  nice cmake --build simdjson-build --parallel "$jobs" >>"$work/simdjson.log" 2>&1
  cmake --install simdjson-build >/dev/null
fi

# nlohmann::json 3.11.2, headers and CMake package.
if [[ ! -f $prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake ]]; then
  log nlohmann
  rm -rf nlohmann && mkdir nlohmann && tar xzf nlohmann-json3_*.orig.tar.gz -C nlohmann --strip-components=1
  cmake -S nlohmann -B nlohmann-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DJSON_BuildTests=OFF -DJSON_Install=ON >"$work/nlohmann.log" 2>&1
  cmake --install nlohmann-build >/dev/null
fi

# The MinGW runtime DLLs that every program of the build needs beside it.
for f in libstdc++-6.dll libgcc_s_seh-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$f)" "$prefix/bin/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$prefix/bin/"
log archive
tar -C "$work" -cJf "$work/windows-toolchain-x86_64-mingw-qt6.4.2.tar.xz" prefix
log done
