#!/usr/bin/env bash
# Cross-builds veskConfig.exe against Qt 6 for MinGW-w64 and lays it out as a Windows user
# gets it, in build-win-gui/veskConfig/, as build-win-gui/veskConfig-win64.zip and as the
# installer build-win-gui/veskConfig-<version>-setup.exe (NSIS, packaging/windows/):
#   veskConfig.exe, Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,
#   styles/qwindowsvistastyle.dll and the MinGW runtime the Qt DLLs need (libstdc++-6.dll,
#   libgcc_s_seh-1.dll, libwinpthread-1.dll), translations/qtbase_ru.qm (Qt's own dialogs in
#   Russian, from Debian's qt6-translations-l10n: the catalogue is the same on every system),
#   docs/json.md and docs/veskctl.schema.json (veskctl's JSON contract, which its --help names).
#   veskctl.exe goes beside it in the zip, and into bin\ (alone, for PATH) by the installer.
# Every .exe and .dll is stripped of its debug information; the two programs' own symbols go
# to build-win-gui/veskConfig-<version>-debug.zip (veskConfig.exe.debug, veskctl.exe.debug,
# found by a debugger through the programs' debug links).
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
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations" "$dist/docs"
cp "$build/src/app/veskConfig.exe" "$build/tools/veskctl/veskctl.exe" "$dist/"
cp "$VESK_QT_WIN_DIR"/bin/Qt6{Core,Gui,Widgets}.dll "$dist/"
cp "$VESK_QT_WIN_DIR/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$VESK_QT_WIN_DIR/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6.dll,libgcc_s_seh-1.dll} "$dist/"
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$dist/translations/"
cp docs/json.md docs/veskctl.schema.json "$dist/docs/"
# The debug information kept aside (each file that has some, with a debug link to it), then
# everything stripped.
version=$(sed -nE 's/^project\(veskConfig VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
symbols=$(realpath -m "$build/veskConfig-debug")
rm -rf "$symbols" "$build/veskConfig-$version-debug.zip"
mkdir -p "$symbols"
while read -r file; do
  if x86_64-w64-mingw32-objdump -h "$dist/$file" | grep -q '\.debug_info'; then
    mkdir -p "$symbols/$(dirname "$file")"
    x86_64-w64-mingw32-objcopy --only-keep-debug "$dist/$file" "$symbols/$file.debug"
  fi
  x86_64-w64-mingw32-strip --strip-unneeded "$dist/$file"
  if [ -f "$symbols/$file.debug" ]; then
    # The link names the file only: a debugger looks for it beside the program.
    target=$(realpath "$dist/$file")
    (cd "$(dirname "$symbols/$file")" && x86_64-w64-mingw32-objcopy --add-gnu-debuglink="$(basename "$file").debug" "$target")
  fi
done < <(cd "$dist" && find . \( -name '*.exe' -o -name '*.dll' \) -printf '%P\n' | sort)
if [ -n "$(find "$symbols" -type f)" ]; then
  (cd "$symbols" && zip -qr "../veskConfig-$version-debug.zip" .)
fi
(cd "$build" && zip -qr veskConfig-win64.zip veskConfig)

# The installer: its file list and the uninstaller's list are made from the folder, so that
# the uninstaller removes exactly what was installed. veskctl.exe goes to bin\.
nsis=$(realpath -m "$build/nsis")
rm -rf "$nsis"
mkdir -p "$nsis"
dist_abs=$(realpath "$dist")
winpath() { printf '%s' "$1" | tr / '\\'; }
{
  while read -r dir; do
    echo "SetOutPath \"\$INSTDIR$(winpath "${dir:+/$dir}")\""
    find "$dist_abs/$dir" -maxdepth 1 -type f ! -name veskctl.exe -printf '%f\n' | sort |
      while read -r file; do echo "File \"$dist_abs/${dir:+$dir/}$file\""; done
  done < <(cd "$dist_abs" && find . -type d -printf '%P\n' | sort)
  echo "SetOutPath \"\$INSTDIR\\bin\""
  echo "File \"$dist_abs/veskctl.exe\""
  echo "SetOutPath \"\$INSTDIR\""
} > "$nsis/files.nsh"
{
  (cd "$dist_abs" && find . -type f ! -name veskctl.exe | sort) |
    while read -r file; do echo "Delete \"\$INSTDIR$(winpath "${file#.}")\""; done
  echo "Delete \"\$INSTDIR\\bin\\veskctl.exe\""
  echo "RMDir \"\$INSTDIR\\bin\""
  (cd "$dist_abs" && find . -mindepth 1 -type d | sort -r) |
    while read -r dir; do echo "RMDir \"\$INSTDIR$(winpath "${dir#.}")\""; done
} > "$nsis/unfiles.nsh"
setup=$build/veskConfig-$version-setup.exe
rm -f "$setup"
makensis -V2 -DVERSION="$version" -DFILES="$nsis/files.nsh" -DUNFILES="$nsis/unfiles.nsh" \
  -DICON="$PWD/src/resources/win32/app_icon.ico" -DOUTFILE="$(realpath -m "$setup")" \
  packaging/windows/veskConfig.nsi >&2
# For the upgrade test under Wine (scripts/wine_installer_check.sh): the same files as version
# 0.9 with one more, packed quickly.
if [ "${VESK_OLDER_SETUP:-0}" = 1 ]; then
  echo "a file that only the older version had" > "$nsis/obsolete.txt"
  cp "$nsis/files.nsh" "$nsis/older-files.nsh"
  echo "File \"$(realpath "$nsis/obsolete.txt")\"" >> "$nsis/older-files.nsh"
  { echo 'Delete "$INSTDIR\obsolete.txt"'; cat "$nsis/unfiles.nsh"; } > "$nsis/older-unfiles.nsh"
  makensis -V2 -DVERSION=0.9.0.0 -DCOMPRESSOR=zlib -DFILES="$nsis/older-files.nsh" \
    -DUNFILES="$nsis/older-unfiles.nsh" -DICON="$PWD/src/resources/win32/app_icon.ico" \
    -DOUTFILE="$(realpath -m "$build/veskConfig-older-setup.exe")" packaging/windows/veskConfig.nsi >&2
fi
echo "$build/veskConfig-win64.zip"
echo "$setup"
(cd "$dist" && find . -type f | sort)
