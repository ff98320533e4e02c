#pragma once
#include "app/template_dialog.h"

class CveskConfigDlg;

// The monitor window (template 131), hidden until its button shows it.
class veskMonitor : public TemplateDialog {
 public:
  explicit veskMonitor(CveskConfigDlg* mainWindow);

  CveskConfigDlg* m_mainWindow;  // not owned
};
