/*
 * Builds the About dialog from IDD_ABOUTBOX, with only a title bar, system menu and close button.
 */
#include "app/about_dlg.h"

#include "resources/resource_ids.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : TemplateDialog(IDD_ABOUTBOX, parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {}
