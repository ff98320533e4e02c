#pragma once
#include "ui/template_dialog.h"

// The About box (template 100); closes with "ОК".
class CAboutDlg : public TemplateDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
