#include "windows/vesk_info_table_dlg.h"

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"

veskInfoTableDlg::veskInfoTableDlg(CveskConfigDlg* mainWindow)
    : TemplateDialog(IDD_INFO_TABLE, mainWindow,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {}
