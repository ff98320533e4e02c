#include "windows/vesk_addons_dlg.h"

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"

veskAddonsDlg::veskAddonsDlg(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_ADDONS, mainWindow,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {}
