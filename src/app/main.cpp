#include <QApplication>

#include "app/veskconfig_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  CveskConfigApp app;
  if (app.InitInstance()) return application.exec();
  return 0;
}
