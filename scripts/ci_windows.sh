#!/usr/bin/env bash
# CI stage for Windows, from Linux: installs MinGW-w64 and Wine, cross-builds the core,
# veskctl.exe and the unit tests, runs the unit tests under Wine, runs veskctl.exe under
# Wine against the Linux vesksim and compares it with the Linux veskctl, then cross-builds
# veskConfig.exe against Qt 6 for MinGW-w64, packs it and runs the desktop smoke test under
# Wine on Xvfb. The Linux build ($BUILD_DIR, default build/) gives vesksim and veskctl; it is
# configured here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
step() { echo "== windows: $1 ($(( $(date +%s) - started )) s)"; }

step "packages"
./scripts/setup_windows.sh >/dev/null
./scripts/setup.sh >/dev/null

win_build=${WIN_BUILD_DIR:-build-win}
linux_build=${BUILD_DIR:-build}

step "cross build: core, veskctl.exe, the unit tests and veskConfig.exe"
# One build folder for all three, so that the core is compiled once: the Qt toolchain file
# chains in the project's MinGW-w64 one.
source scripts/windows_qt.sh
cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$VESK_QT_WIN_DIR/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DVESK_BUILD_GUI=ON -DVESK_BUILD_TESTS=ON -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build "$win_build" --parallel 2 --target veskctl vesk_unit_tests veskConfig

step "unit tests under Wine"
source scripts/wine_prefix.sh "$win_build/wineprefix"
timeout 1200 ctest --test-dir "$win_build" --output-on-failure --timeout 300 -j 2
wine_prefix_stop

step "Linux vesksim and veskctl"
[ -f "$linux_build/build.ninja" ] || cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" --parallel 2 --target vesksim veskctl

step "veskctl.exe under Wine against vesksim"
timeout 900 ./scripts/wine_veskctl_check.sh "$win_build" "$linux_build"

step "veskConfig.exe: the Windows user's folder and zip"
WIN_GUI_BUILD_DIR=$win_build ./scripts/package_windows.sh >/dev/null
ls -l "$win_build/veskConfig-win64.zip"

step "veskConfig.exe under Wine on Xvfb"
# Each wait inside is bounded (a window, the end of the read); the whole run is too.
WIN_GUI_BUILD_DIR=$win_build timeout 300 ./scripts/wine_gui_smoke.sh "$win_build/screenshots" "$linux_build"

step "done"
