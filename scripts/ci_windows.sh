#!/usr/bin/env bash
# CI stage for Windows, from Linux: installs MinGW-w64 and Wine, cross-builds the core,
# veskctl.exe and the unit tests, runs the unit tests under Wine, runs veskctl.exe under
# Wine against the Linux vesksim and compares it with the Linux veskctl, then cross-builds
# veskConfig.exe against Qt 6 for MinGW-w64, packs it (zip and installer), installs,
# upgrades and uninstalls the installer under Wine and runs the desktop smoke test under Wine
# on Xvfb. The Linux build ($BUILD_DIR, default build/) gives vesksim and veskctl; it is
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

# Qt 6 for MinGW-w64 comes as a prebuilt archive beside the repository (shared/windows/). A
# machine without it still builds and tests the core and veskctl.exe; only the desktop tool's
# part is left out, and the stage says so.
if source scripts/windows_qt.sh; then
  desktop=ON
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$VESK_QT_WIN_DIR/lib/cmake/Qt6/qt.toolchain.cmake"
             -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake"
             -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  targets=(veskctl vesk_unit_tests veskConfig)
else
  desktop=OFF
  echo "windows: Qt 6 for MinGW-w64 not found; veskConfig.exe is NOT built or tested in this run" >&2
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake")
  targets=(veskctl vesk_unit_tests)
fi

step "cross build: ${targets[*]}"
# One build folder for all, so that the core is compiled once: the Qt toolchain file chains in
# the project's MinGW-w64 one.
cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" \
  -DVESK_BUILD_GUI=$desktop -DVESK_BUILD_TESTS=ON -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build "$win_build" --parallel 2 --target "${targets[@]}"

step "unit tests under Wine"
source scripts/wine_prefix.sh "$win_build/wineprefix"
# Once, with no second chance: a test that fails under Wine fails the stage.
timeout 1200 ctest --test-dir "$win_build" --output-on-failure --timeout 300 -j 2
wine_prefix_stop

step "Linux vesksim and veskctl"
[ -f "$linux_build/build.ninja" ] || cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" --parallel 2 --target vesksim veskctl

step "veskctl.exe under Wine against vesksim"
timeout 900 ./scripts/wine_veskctl_check.sh "$win_build" "$linux_build"
timeout 300 ./scripts/wine_remote_check.sh "$win_build" "$linux_build"  # the same through a real ser2net

if [ "$desktop" = ON ]; then
  step "veskConfig.exe: the Windows user's folder, zip and installer"
  version=$(sed -nE 's/^project\(veskConfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  VESK_OLDER_SETUP=1 WIN_GUI_BUILD_DIR=$win_build ./scripts/package_windows.sh >/dev/null
  ls -l "$win_build/veskConfig-win64.zip" "$win_build/veskConfig-$version-setup.exe"

  step "the installer under Wine in a fresh prefix: upgrade, files, shortcut, entry, veskctl, uninstall"
  timeout 600 ./scripts/wine_installer_check.sh "$win_build/veskConfig-$version-setup.exe" \
    "$win_build/veskConfig-older-setup.exe" "$linux_build"

  step "veskConfig.exe under Wine on Xvfb"
  # Each wait inside is bounded (a window, the end of the read); the whole run is too.
  WIN_GUI_BUILD_DIR=$win_build timeout 300 ./scripts/wine_gui_smoke.sh "$win_build/screenshots" "$linux_build"
fi

step "done"
