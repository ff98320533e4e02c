/*
 * Helpers for the window tests. `StartWith` starts vesksim on COM5 with a state file in the
 * temporary config home, then builds the main window and sets its port and line settings through
 * its combo boxes. `StartWithoutModem` builds only the window, on a port name with no device
 * behind it. The rest click buttons, read statuses and list rows, and turn vesksim's verbose log
 * into a list of received frames. `TearDown` destroys the windows before it stops the simulator.
 */
#include "sim_window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "resources/resource_ids.h"

namespace {

// A port name that no device stands for.
constexpr const char* MISSING_PORT = "COM77";

// If the text is not in the list yet, it is added first. This lets a port or setting be chosen
// even when the combo was not filled with it.
void Choose(QComboBox* combo, const QString& text) {
  int index = combo->findText(text);
  if (index < 0) {
    combo->addItem(text);
    index = combo->findText(text);
  }
  combo->setCurrentIndex(index);
}

}  // namespace

void SimWindowTest::StartWith(const std::vector<std::string>& options) {
  // `--verbose` comes first so that the simulator log has the "< " lines that `Received` parses.
  std::vector<std::string> args{"--verbose"};
  args.insert(args.end(), options.begin(), options.end());
  // A failed ASSERT here returns from this helper only, with the simulator's error text in the
  // message.
  ASSERT_TRUE(m_sim.Start(SIM_COM, m_home.Path() + "/com" + std::to_string(SIM_COM) + ".json", args)) << m_sim.Error();
  m_dlg = std::make_unique<CveskConfigDlg>();
  // The exit callback records the code instead of ending the test process; `m_exitCodes` keeps the
  // codes in order.
  m_dlg->m_exitProcess = [this](int code) { m_exitCodes.push_back(code); };
  Choose(m_dlg->m_portCombo, QStringLiteral("COM%1").arg(SIM_COM));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_BAUD), QStringLiteral("115200"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_PARITY), QStringLiteral("нет"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_DATA_BITS), QStringLiteral("8"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_STOP_BITS), QStringLiteral("1"));
  m_dlg->show();
}

void SimWindowTest::StartWithoutModem() {
  m_dlg = std::make_unique<CveskConfigDlg>();
  m_dlg->m_exitProcess = [this](int code) { m_exitCodes.push_back(code); };
  // The list is cleared, so the missing port is its only entry.
  m_dlg->m_portCombo->clear();
  Choose(m_dlg->m_portCombo, QString::fromLatin1(MISSING_PORT));
  m_dlg->show();
}

QString SimWindowTest::Status() { return m_dlg->ItemAs<QLabel>(IDC_STATUS)->text(); }

void SimWindowTest::Click(TemplateDialog& window, int id) {
  auto* button = window.ItemAs<QPushButton>(id);
  ASSERT_NE(button, nullptr) << id;
  // Qt ignores a click on a disabled button, so this check turns a silent no-op into a test
  // failure.
  ASSERT_TRUE(button->isEnabled()) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

bool SimWindowTest::IsEnabled(TemplateDialog& window, int id) { return window.Item(id)->isEnabled(); }

std::vector<std::vector<QString>> SimWindowTest::Rows(const QAbstractItemView* list) {
  std::vector<std::vector<QString>> rows;
  for (int r = 0; r < RowCount(list); ++r) {
    std::vector<QString> row;
    // The column count comes from the model, so hidden columns are included too.
    for (int c = 0; c < list->model()->columnCount(); ++c) row.push_back(CellText(list, r, c));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> SimWindowTest::Received() {
  std::vector<std::string> frames;
  if (!m_sim.Running()) return frames;
  const std::string& log = m_sim.Log();
  for (size_t at = 0; at < log.size();) {
    // `find` gives npos on a last line without a newline, and `min` clamps that to the log's end.
    // For "< 3C 85 00 85 3E\n> ..." the first entry is "3C 85 00 85 3E".
    const size_t end = std::min(log.find('\n', at), log.size());
    if (log.compare(at, 2, "< ") == 0) frames.push_back(log.substr(at + 2, end - at - 2));
    // This moves past the newline; at the end of the log it moves past the size, which ends the
    // loop.
    at = end + 1;
  }
  return frames;
}

// The windows go first (monitoring and workers stopped), the modem after them.
void SimWindowTest::TearDown() {
  m_dlg.reset();
  m_sim.Stop();
}
