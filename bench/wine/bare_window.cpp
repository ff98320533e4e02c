// The reference for the desktop tool's start under Wine: a Qt Widgets window with one label,
// built against the same Qt DLLs, shown as soon as the application object exists.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("bare Qt window");
  label.setWindowTitle("bare Qt window");
  label.resize(320, 120);
  label.show();
  return app.exec();
}
