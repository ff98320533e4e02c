#include "windows/vesk_monitor.h"

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"

veskMonitor::veskMonitor(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_MONITOR, mainWindow,
                     Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {}
