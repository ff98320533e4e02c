#pragma once
#include "app/template_dialog.h"

class CveskConfigDlg;

// The network window (template 132): bridge mode and network state; hidden until shown.
class veskAddonsDlg : public TemplateDialog {
 public:
  explicit veskAddonsDlg(CveskConfigDlg* mainWindow);

  CveskConfigDlg* m_mainWindow;  // not owned
};
