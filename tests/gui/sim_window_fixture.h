#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "session/session.h"
#include "vesksim_process.h"

class QTreeWidget;

// The main window with its secondary windows, talking to vesksim on COM5 at the modem's
// interface settings (115200, 8 data bits, no parity, one stop bit).
class SimWindowTest : public ::testing::Test {
 protected:
  static constexpr int SIM_COM = 5;

  // Starts vesksim with `options`, then the main window with the modem's port chosen.
  void StartWith(const std::vector<std::string>& options);
  // The main window alone, its port list holding only a port that cannot be opened.
  void StartWithoutModem();

  CveskConfigDlg& Main() { return *m_dlg; }
  QString Status();
  // Clicks a button of one of the windows; the button must be enabled.
  void Click(TemplateDialog& window, int id);
  bool IsEnabled(TemplateDialog& window, int id);
  // Texts of a list view, row by row, every column.
  static std::vector<std::vector<QString>> Rows(const QAbstractItemView* list);
  // The frames the modem received so far, as hex lines ("3C 8C 12 ..."), oldest first.
  std::vector<std::string> Received();

  TempConfigHome m_home;
  VesksimProcess m_sim;
  std::unique_ptr<CveskConfigDlg> m_dlg;
  std::vector<int> m_exitCodes;

  void TearDown() override;
};
