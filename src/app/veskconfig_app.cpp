#include "app/veskconfig_app.h"

#include <QCoreApplication>

#include "app/app_texts.h"
#include "app/veskconfig_dlg.h"

bool CveskConfigApp::InitInstance() {
  // The common controls need no registration here; the application's key is kept for the
  // toolkit's own settings, which the tool does not use (its connection choices have their
  // own store).
  QCoreApplication::setOrganizationName(QString::fromWCharArray(app_texts::APP_REGISTRY_KEY));
  CveskConfigDlg dlg;
  dlg.exec();
  return false;
}
