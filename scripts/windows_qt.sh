# Sourced by the Windows desktop scripts: Qt 6 for MinGW-w64 (Core, Gui, Widgets, the
# qwindows plugin), unpacked once from the prebuilt archive. Sets VESK_QT_WIN_DIR.
# The archive is looked up in $VESK_QT_WIN_ARCHIVE, then in shared/windows/ beside the
# repository; a ready folder in $VESK_QT_WIN_DIR is used as it is.
repo_root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
if [ -z "${VESK_QT_WIN_DIR:-}" ]; then
  VESK_QT_WIN_DIR=$repo_root/build-win-qt/qt6-base-6.4.2-mingw64
fi
if [ ! -f "$VESK_QT_WIN_DIR/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  archive=${VESK_QT_WIN_ARCHIVE:-}
  for candidate in "$repo_root/../shared/windows" "$repo_root/../../shared/windows"; do
    [ -n "$archive" ] && break
    [ -f "$candidate/qt6-base-6.4.2-mingw64.tar.xz" ] && archive=$candidate/qt6-base-6.4.2-mingw64.tar.xz
  done
  if [ -z "$archive" ]; then
    echo "Qt 6 for MinGW-w64 not found: set VESK_QT_WIN_DIR or VESK_QT_WIN_ARCHIVE, or build it with scripts/build_qt_mingw.sh" >&2
    return 1
  fi
  mkdir -p "$(dirname "$VESK_QT_WIN_DIR")"
  tar -C "$(dirname "$VESK_QT_WIN_DIR")" -xJf "$archive"
fi
export VESK_QT_WIN_DIR
