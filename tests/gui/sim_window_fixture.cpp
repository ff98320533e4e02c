#include "sim_window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "resources/resource_ids.h"

namespace {

// A port name that no device stands for.
constexpr const char* MISSING_PORT = "COM77";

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
  m_sim = std::make_unique<SimModemProcess>(SIM_COM, m_home.Path(), options);
  ASSERT_TRUE(m_sim->Started()) << "vesksim did not start";
  m_dlg = std::make_unique<CveskConfigDlg>();
  m_dlg->m_exitProcess = [this](int code) { m_exitCodes.push_back(code); };
  Choose(m_dlg->m_portCombo, QString::fromStdString(m_sim->ComName()));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_BAUD), QStringLiteral("115200"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_PARITY), QStringLiteral("нет"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_DATA_BITS), QStringLiteral("8"));
  Choose(m_dlg->ItemAs<QComboBox>(IDC_COM_STOP_BITS), QStringLiteral("1"));
  m_dlg->show();
}

void SimWindowTest::StartWithoutModem() {
  m_dlg = std::make_unique<CveskConfigDlg>();
  m_dlg->m_exitProcess = [this](int code) { m_exitCodes.push_back(code); };
  m_dlg->m_portCombo->clear();
  Choose(m_dlg->m_portCombo, QString::fromLatin1(MISSING_PORT));
  m_dlg->show();
}

QString SimWindowTest::Status() { return m_dlg->ItemAs<QLabel>(IDC_STATUS)->text(); }

void SimWindowTest::Click(TemplateDialog& window, int id) {
  auto* button = window.ItemAs<QPushButton>(id);
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->isEnabled()) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

bool SimWindowTest::IsEnabled(TemplateDialog& window, int id) { return window.Item(id)->isEnabled(); }

std::vector<std::vector<QString>> SimWindowTest::Rows(QTreeWidget* list) {
  std::vector<std::vector<QString>> rows;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    std::vector<QString> row;
    for (int c = 0; c < list->columnCount(); ++c) row.push_back(list->topLevelItem(r)->text(c));
    rows.push_back(row);
  }
  return rows;
}
