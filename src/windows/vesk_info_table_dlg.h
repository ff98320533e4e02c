#pragma once
#include "app/template_dialog.h"

class CveskConfigDlg;

// The modem table window (template 133): the coordinator's router table; hidden until shown.
class veskInfoTableDlg : public TemplateDialog {
 public:
  explicit veskInfoTableDlg(CveskConfigDlg* mainWindow);

  CveskConfigDlg* m_mainWindow;  // not owned
};
