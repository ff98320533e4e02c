#!/usr/bin/env bash
# Draws the program icon (icon 128, the same drawing the desktop tool shows) in 16, 24, 32,
# 48, 64 and 256 pixels and packs it as src/resources/win32/app_icon.ico for the Windows
# resource files. Needs qt6-base-dev and imagemagick; run after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/export_icon.cpp" <<'CPP'
#include <QGuiApplication>
#include <QString>
#include "resources/app_icon.h"
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  for (int size : {16, 24, 32, 48, 64, 256}) {
    if (!DrawAppIcon(size).save(QString("%1/icon-%2.png").arg(argv[1]).arg(size))) return 1;
  }
  return 0;
}
CPP
g++ -std=c++20 -fPIC -Isrc "$work/export_icon.cpp" src/resources/app_icon.cpp src/resources/app_icon_shapes.cpp -o "$work/export_icon" \
  $(pkg-config --cflags --libs Qt6Gui Qt6Widgets)
QT_QPA_PLATFORM=offscreen "$work/export_icon" "$work"
/usr/bin/convert "$work"/icon-{16,24,32,48,64,256}.png src/resources/win32/app_icon.ico
echo "src/resources/win32/app_icon.ico"
