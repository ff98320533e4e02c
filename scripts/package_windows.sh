#!/usr/bin/env bash
# Cross-builds veskConfig.exe against Qt 6 for MinGW-w64 and lays it out as a Windows user
# gets it, in build-win-gui/veskConfig/ and as build-win-gui/veskConfig-win64.zip:
#   veskConfig.exe, Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
#   styles/qwindowsvistastyle.dll and the MinGW runtime the Qt DLLs need (libstdc++-6.dll,
#   libgcc_s_seh-1.dll, libwinpthread-1.dll), translations/qtbase_ru.qm (Qt's own dialogs in
#   Russian, from Debian's qt6-translations-l10n: the catalogue is the same on every system).
#   veskctl.exe goes beside it.
# On Windows itself `cmake --install` with windeployqt does the same (README "Windows").
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup_windows.sh
source scripts/windows_qt.sh
build=${WIN_GUI_BUILD_DIR:-build-win-gui}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$VESK_QT_WIN_DIR/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DVESK_BUILD_TESTS=OFF "$@"
fi
cmake --build "$build" --parallel 2 --target veskConfig veskctl

dist=$build/veskConfig
rm -rf "$dist" "$build/veskConfig-win64.zip"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations"
cp "$build/src/app/veskConfig.exe" "$build/tools/veskctl/veskctl.exe" "$dist/"
cp "$VESK_QT_WIN_DIR"/bin/Qt6{Core,Gui,Widgets}.dll "$dist/"
cp "$VESK_QT_WIN_DIR/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$VESK_QT_WIN_DIR/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6.dll,libgcc_s_seh-1.dll} "$dist/"
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$dist/translations/"
x86_64-w64-mingw32-strip "$dist"/*.exe
(cd "$build" && zip -qr veskConfig-win64.zip veskConfig)
echo "$build/veskConfig-win64.zip"
(cd "$dist" && find . -type f | sort)
