// Writes the program icon into an icon theme tree for the package: hicolor/scalable/apps/NAME.svg
// and hicolor/NxN/apps/NAME.png, all from the drawing the program paints itself.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>

#include "resources/app_icon.h"
#include "resources/app_icon_svg.h"

namespace {

constexpr int PNG_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteText(const QString& path, const std::string& text) {
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR ICON_NAME\n", argv[0]);
    return 2;
  }
  // Painting needs the toolkit's GUI part, not a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor";
  const QString name = QString::fromLocal8Bit(argv[2]);

  const QString scalable = root + "/scalable/apps";
  if (!QDir().mkpath(scalable) || !WriteText(scalable + "/" + name + ".svg", AppIconSvg())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(scalable));
    return 1;
  }
  for (int size : PNG_SIZES) {
    const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(folder) || !DrawAppIconImage(size).save(folder + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
