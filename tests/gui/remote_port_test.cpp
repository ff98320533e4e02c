// Network ports in the main window's port list: typed in the dialog of the entry
// "Сетевой порт…", offered again after a restart, their tooltip, a malformed name, and the
// line held after a read through a real ser2net that is then killed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/remote_port_dlg.h"
#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "linked_pty.h"
#include "modem/operation_texts.h"
#include "resources/resource_ids.h"
#include "../e2e/ser2net_process.h"
#include "session/session.h"
#include "settings/registry.h"
#include "settings/remote_port_choices.h"
#include "vesksim_process.h"
#include "windows/vesk_addons_dlg.h"

namespace {

const QString ENTRY = "Сетевой порт…";
const QString RFC2217_TIP = "сервер 127.0.0.1:2217\nRFC 2217: параметры линии задает программа";
const QString COM5_STORED = "\"lastComPort\"=hex(1):43,4f,4d,35,00,00,00,00";

QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Answers the next "Сетевой порт" dialog: types `text` into its field and presses Enter, or
// (cancel) presses "Отмена". Remembers what the dialog showed.
class RemotePortAnswerer {
 public:
  RemotePortAnswerer(QString text, bool cancel = false) : m_text(std::move(text)), m_cancel(cancel) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(10);
  }
  int Count() const { return m_count; }
  const QString& Caption() const { return m_caption; }
  const QString& Before() const { return m_before; }

 private:
  void Poll() {
    auto* dialog = dynamic_cast<RemotePortDlg*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    ++m_count;
    m_caption = dialog->windowTitle();
    m_before = dialog->NameField()->text();
    if (m_cancel) {
      for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Отмена") QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    dialog->NameField()->clear();
    QTest::keyClicks(dialog->NameField(), m_text);
    QTest::keyClick(dialog->NameField(), Qt::Key_Return);
  }

  QString m_text;
  bool m_cancel;
  QTimer m_timer;
  int m_count = 0;
  QString m_caption;
  QString m_before;
};

// Chooses the last entry of the port list with the keyboard, as a user does (End on the
// closed list), while `answerer` fills its dialog.
void ChooseEntry(CveskConfigDlg& dlg) {
  dlg.m_portCombo->setFocus();
  QTest::keyClick(dlg.m_portCombo, Qt::Key_End);
}

void ChooseByKeyboard(QComboBox* combo, const QString& text) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

QString ToolTip(QComboBox* combo, const QString& item) {
  return combo->itemData(combo->findText(item), Qt::ToolTipRole).toString();
}

class RemotePortTest : public ::testing::Test {
 protected:
  std::unique_ptr<CveskConfigDlg> OpenWindow() {
    auto dlg = std::make_unique<CveskConfigDlg>();
    dlg->m_exitProcess = [](int) {};
    dlg->show();
    return dlg;
  }
  // COM5 chosen by the user: "lastComPort" holds it.
  std::unique_ptr<CveskConfigDlg> OpenWithCom5Chosen() {
    auto dlg = OpenWindow();
    ChooseByKeyboard(dlg->m_portCombo, "COM5");
    EXPECT_NE(m_home.RegistryFileBytes().find(COM5_STORED.toStdString()), std::string::npos);
    return dlg;
  }

  TempConfigHome m_home;
  LinkedPty m_com5{m_home.Path(), 5};
};

// The typed name is chosen, offered with the server's address as its tooltip, stored in the
// tool's own values; "lastComPort" keeps COM5, byte for byte.
TEST_F(RemotePortTest, TypedNameIsChosenAndStoredBesideTheComPort) {
  auto dlg = OpenWithCom5Chosen();
  const std::string before = m_home.RegistryFileBytes();
  ASSERT_EQ(Items(dlg->m_portCombo).back(), ENTRY);
  EXPECT_EQ(ToolTip(dlg->m_portCombo, ENTRY), QString());
  {
    RemotePortAnswerer answerer("rfc2217://127.0.0.1:2217");
    ChooseEntry(*dlg);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Caption(), "Сетевой порт");
    EXPECT_EQ(answerer.Before(), "");
  }
  QComboBox* ports = dlg->m_portCombo;
  EXPECT_EQ(ports->currentText(), "rfc2217://127.0.0.1:2217");
  EXPECT_EQ(dlg->ChosenPort().name, L"rfc2217://127.0.0.1:2217");
  EXPECT_EQ(Items(ports).mid(Items(ports).indexOf("COM5") + 1), (QStringList{"rfc2217://127.0.0.1:2217", ENTRY}));
  EXPECT_EQ(ToolTip(ports, "rfc2217://127.0.0.1:2217"), RFC2217_TIP);

  const std::string after = m_home.RegistryFileBytes();
  EXPECT_NE(after.find(COM5_STORED.toStdString()), std::string::npos) << after;
  EXPECT_NE(after.find("\"lastRemotePort\"=\"rfc2217://127.0.0.1:2217\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"remotePorts\"=hex(7):72,00,66,00,63,00,32,00"), std::string::npos) << after;
  // Everything stored before is still there as it was.
  for (size_t at = 0, end = 0; at < before.size(); at = end + 1) {
    end = std::min(before.find('\n', at), before.size());
    EXPECT_NE(after.find(before.substr(at, end - at)), std::string::npos) << before.substr(at, end - at);
  }
}

// After a restart the network ports typed before are offered again, the most recent first,
// and the last choice is chosen; a COM port chosen later wins the next restart, while the
// network ports stay offered.
TEST_F(RemotePortTest, NetworkPortsOfferedAgainAfterARestart) {
  {
    auto dlg = OpenWithCom5Chosen();
    for (const char* name : {"rfc2217://127.0.0.1:2217", "tcp://[::1]:4001"}) {
      RemotePortAnswerer answerer(name);
      ChooseEntry(*dlg);
      ASSERT_EQ(dlg->m_portCombo->currentText(), name);
    }
  }
  {
    auto dlg = OpenWindow();
    QComboBox* ports = dlg->m_portCombo;
    EXPECT_EQ(ports->currentText(), "tcp://[::1]:4001");
    EXPECT_EQ(Items(ports).mid(Items(ports).indexOf("COM5") + 1),
              (QStringList{"tcp://[::1]:4001", "rfc2217://127.0.0.1:2217", ENTRY}));
    EXPECT_EQ(ToolTip(ports, "tcp://[::1]:4001"), "сервер [::1]:4001\nTCP: параметры линии заданы на сервере");
    EXPECT_EQ(ToolTip(ports, "rfc2217://127.0.0.1:2217"), RFC2217_TIP);
    // The list opened again (ports discovered anew) keeps them and the choice.
    ports->showPopup();
    ports->hidePopup();
    EXPECT_EQ(ports->currentText(), "tcp://[::1]:4001");
    EXPECT_EQ(Items(ports).back(), ENTRY);
    // The dialog offers the chosen network port for editing.
    RemotePortAnswerer answerer("", true);
    ChooseEntry(*dlg);
    EXPECT_EQ(answerer.Before(), "tcp://[::1]:4001");
    EXPECT_EQ(ports->currentText(), "tcp://[::1]:4001");
    ChooseByKeyboard(ports, "COM5");
  }
  auto dlg = OpenWindow();
  EXPECT_EQ(dlg->m_portCombo->currentText(), "COM5");
  EXPECT_NE(m_home.RegistryFileBytes().find(COM5_STORED.toStdString()), std::string::npos);
  EXPECT_NE(m_home.RegistryFileBytes().find("\"lastRemotePort\"=\"\""), std::string::npos);
  EXPECT_TRUE(Items(dlg->m_portCombo).contains("rfc2217://127.0.0.1:2217"));
}

// A malformed name (or a cancelled dialog) is refused with a message naming both forms;
// the port chosen before stays, nothing is stored or added, nothing opened.
TEST_F(RemotePortTest, MalformedNameRefusedAndNothingChosen) {
  auto dlg = OpenWithCom5Chosen();
  const std::string stored = m_home.RegistryFileBytes();
  const QStringList items = Items(dlg->m_portCombo);
  for (const char* name : {"rfc2217://:2217", "tcp://cabinet-7", "rfc2217://cabinet-7:70000", "ftp://cabinet-7:21",
                           "cabinet-7:2217", "rfc2217://fd00::17:2217", ""}) {
    SCOPED_TRACE(name);
    MessageBoxAnswerer box(QMessageBox::Ok);
    RemotePortAnswerer answerer(name);
    ChooseEntry(*dlg);
    ASSERT_EQ(answerer.Count(), 1);
    ASSERT_EQ(box.Count(), 1);
    EXPECT_EQ(box.Caption(), "Сетевой порт");
    EXPECT_EQ(box.Text(), QString("Неверный адрес сетевого порта: «%1»\r\nСетевой порт задается как "
                                  "rfc2217://ХОСТ:ПОРТ (параметры линии задает программа) или tcp://ХОСТ:ПОРТ "
                                  "(параметры линии заданы на сервере); ХОСТ: имя, адрес IPv4 или адрес IPv6 в "
                                  "квадратных скобках, ПОРТ: от 1 до 65535.")
                              .arg(name));
    EXPECT_EQ(dlg->m_portCombo->currentText(), "COM5");
    EXPECT_EQ(Items(dlg->m_portCombo), items);
    EXPECT_EQ(m_home.RegistryFileBytes(), stored);
  }
  {
    MessageBoxAnswerer box(QMessageBox::Ok);
    RemotePortAnswerer answerer("", true);
    ChooseEntry(*dlg);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(box.Count(), 0);
  }
  EXPECT_EQ(dlg->m_portCombo->currentText(), "COM5");
  EXPECT_EQ(m_home.RegistryFileBytes(), stored);
  EXPECT_FALSE(dlg->m_session->HasPort());
}

// The network window's read through a real ser2net holds the line; ser2net killed, the window
// reports the device as gone and gives its controls back (the time to that is recorded).
TEST(RemotePortHoldTest, HeldLineEndsWhenTheServerIsKilled) {
  TempConfigHome home;
  VesksimProcess sim;
  ASSERT_TRUE(sim.Start(5, home.Path() + "/com5.json", {"--mode", "router"})) << sim.Error();
  TempFolder folder;
  Ser2netProcess server(folder.Path(), sim.Device());
  ASSERT_TRUE(server.Started()) << server.Report();

  auto dlg = std::make_unique<CveskConfigDlg>();
  dlg->m_exitProcess = [](int) {};
  dlg->show();
  {
    RemotePortAnswerer answerer(QString::fromStdString(server.Rfc2217Name()));
    ChooseEntry(*dlg);
  }
  ASSERT_EQ(dlg->m_portCombo->currentText().toStdString(), server.Rfc2217Name());
  Session& session = *dlg->m_session;
  QTest::mouseClick(dlg->ItemAs<QPushButton>(IDC_ADDONS), Qt::LeftButton);
  veskAddonsDlg& addons = *dlg->m_addons;
  QTest::mouseClick(addons.ItemAs<QPushButton>(IDC_NET_READ), Qt::LeftButton);
  const auto status = [&] { return ItemText(*dlg, IDC_STATUS); };
  ASSERT_TRUE(
      WaitFor([&] { return status() == "чтение параметров завершено" && OperationControlsAre(*dlg, true); }, 60000))
      << status().toStdString();
  EXPECT_EQ(addons.ItemAs<QLineEdit>(IDC_NET_ADDRESS)->text(), "0042");
  // Holding the line: the worker owns the port now, so only its atomic state is read here.
  ASSERT_EQ(session.m_readerIdle, 0);

  server.Kill();
  QElapsedTimer sinceKill;
  sinceKill.start();
  // The hold looks at the connection between its 100 ms sleeps; the bound is below the
  // keep-alive period (about 10 s), so a loss seen only by the next keep-alive fails here.
  ASSERT_TRUE(WaitFor(
      [&] {
        return status() == QString::fromWCharArray(operation_texts::DEVICE_GONE) && session.m_readerIdle == 1 &&
               OperationControlsAre(*dlg, true);
      },
      8000))
      << status().toStdString();
  ::testing::Test::RecordProperty("ms_from_kill_to_device_gone", static_cast<int>(sinceKill.elapsed()));
  EXPECT_FALSE(session.HasPort());
}

}  // namespace
