#!/usr/bin/env bash
# Builds Qt 6 for Windows x86_64 (MinGW-w64, posix threads) from Debian 12's own qt6-base
# source package: Core, Gui and Widgets as DLLs with the qwindows platform plugin and the
# Windows styles, relocatable. This is what the Windows desktop build needs when no prebuilt
# archive (shared/windows/qt6-base-6.4.2-mingw64.tar.xz beside the repository) is at hand.
#   scripts/build_qt_mingw.sh [WORK_DIR]        (as root on Debian 12; about 30 minutes on 2 cores)
# Installs into build-win-qt/qt6-base-6.4.2-mingw64/ of the repository, where
# scripts/windows_qt.sh (and so ci_windows.sh and package_windows.sh) finds it, and packs the
# same folder as WORK_DIR/qt6-base-6.4.2-mingw64.tar.xz. VESK_QT_CONFIGURE_ONLY=1 stops after
# the configure step (a quick check of the source and the options).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${1:-/tmp/qt6-mingw-build}")
name=qt6-base-6.4.2-mingw64
prefix=$repo/build-win-qt/$name
mkdir -p "$work"
cd "$work"

# Debian's source packages: apt-get source needs a deb-src entry.
if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
    > /etc/apt/sources.list.d/vesk-debian-src.sources
fi
apt-get update -qq
# The host's Qt 6.4.2 tools (moc, rcc, uic) and its CMake files are used by the cross build.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev cmake ninja-build \
  g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools >/dev/null
# The source as Debian builds it (its patches applied).
[ -d qt6-base-6.4.2+dfsg ] || apt-get source -qq qt6-base

# The toolchain file goes with the installed Qt: its qt.toolchain.cmake loads it.
cat > mingw-w64-x86_64.cmake <<'EOF'
# CMake toolchain file: Debian 12 host -> Windows x86_64 via MinGW-w64 (posix threads)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_AR     /usr/bin/${TOOLCHAIN_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TOOLCHAIN_PREFIX}-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# Only what the desktop tool uses. tabletevent off: wintab.h is not in Debian's +dfsg source.
# direct2d stays on: the DirectWrite font database that qwindows.dll links is only built with
# it (direct2d1_1 off leaves out the extra plugin). The bundled zlib, PNG, HarfBuzz, PCRE2 and
# double-conversion are built in, so the DLLs need nothing from MinGW beyond its runtime.
cmake -G Ninja -S qt6-base-6.4.2+dfsg -B build \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
[ "${VESK_QT_CONFIGURE_ONLY:-0}" = 1 ] && { echo "configured in $work/build"; exit 0; }

nice -n 10 ninja -C build -j"$(nproc)"
rm -rf "$prefix"
cmake --install build
cp mingw-w64-x86_64.cmake "$prefix/"
# The installed qt.toolchain.cmake names the toolchain file by its build-time path: make it
# relative, so that the folder can be moved or packed.
sed -i 's|^set(__qt_initially_configured_toolchain_file .*|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/../../../mingw-w64-x86_64.cmake")|' \
  "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
rm -rf "$prefix/doc"
tar -C "$(dirname "$prefix")" -cJf "$work/$name.tar.xz" "$name"
echo "$prefix"
echo "$work/$name.tar.xz"
