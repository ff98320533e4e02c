/*
 * Answers the information options before QApplication is created, then installs the status trace
 * and translations and runs the event loop only if InitInstance succeeds; otherwise it exits with
 * 0.
 */
#include <QApplication>
#include <iostream>

#include "app/info_options.h"
#include "app/status_trace.h"
#include "app/veskconfig_app.h"
#include "ui/qt_translations.h"
#include "vesk_version.h"

int main(int argc, char* argv[]) {
  if (const auto code = AnswerInfoOption(argc, argv, std::cout)) return *code;
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName(VESK_APP_ID);
  InstallStatusTrace(application);
  InstallQtTranslations(application);
  CveskConfigApp app;
  if (app.InitInstance()) return application.exec();
  return 0;
}
