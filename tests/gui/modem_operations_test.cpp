// The main window's operations against vesksim on a pseudo-terminal: the real buttons,
// fields and status line; the modem's state file shows what reached the modem.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "modem/modem_info.h"
#include "session/session.h"
#include "vesksim_process.h"
#include "windows/vesk_addons_dlg.h"
#include "resources/resource_ids.h"

namespace {

const QString READ_DONE = "чтение параметров завершено";
// Request frames of the serial-number read, which is also the keep-alive request.
const std::string SERIAL_NUMBER_REQUEST = "3C 0A 00";

// Every text the status line shows, in order, seen by a timer that also fires while the UI
// thread serves a worker in a wait of its own (timers are no user input).
class StatusRecorder {
 public:
  explicit StatusRecorder(QLabel* label) : m_label(label) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(5);
  }
  const QStringList& Texts() const { return m_texts; }

 private:
  void Look() {
    if (m_texts.isEmpty() || m_texts.back() != m_label->text()) m_texts << m_label->text();
  }
  QLabel* m_label;
  QTimer m_timer;
  QStringList m_texts;
};

class ModemOperationsTest : public ::testing::Test {
 protected:
  void StartModem(const std::vector<std::string>& faults = {}) {
    std::vector<std::string> args{"--verbose"};
    args.insert(args.end(), faults.begin(), faults.end());
    ASSERT_TRUE(m_sim.Start(1, StatePath(), args)) << m_sim.Error();
    m_dlg = std::make_unique<CveskConfigDlg>();
    m_dlg->m_exitProcess = [](int) {};
    m_dlg->show();
    ASSERT_EQ(m_dlg->m_portCombo->currentText(), QString("COM1"));
  }

  void TearDown() override {
    if (m_dlg) {
      m_dlg->m_session->StopWorkers();
      m_dlg.reset();
    }
    m_sim.Stop();
  }

  std::string StatePath() const { return m_home.Path() + "/com1.json"; }
  nlohmann::json State() const { return nlohmann::json::parse(ReadFileText(StatePath())); }

  QString Status() { return ItemText(*m_dlg, IDC_STATUS); }
  bool ControlsEnabled() { return m_dlg->Item(IDC_READ)->isEnabled() && m_dlg->Item(IDC_PAN_ID)->isEnabled(); }
  QLineEdit* Field(int id) { return m_dlg->ItemAs<QLineEdit>(id); }

  void Click(int id) { QTest::mouseClick(m_dlg->Item(id), Qt::LeftButton); }

  // "Прочитать", then wait for the end of the read (holding: controls back, reader busy).
  void ReadModem() {
    Click(IDC_READ);
    ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE && ControlsEnabled(); }, 10000)) << Status().toStdString();
  }

  // Replaces the PAN ID by typing, as a user: four Backspaces, then the digits.
  void TypePanId(const char* digits) {
    Field(IDC_PAN_ID)->setFocus();
    QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_End);
    for (int i = 0; i < 4; ++i) QTest::keyClick(Field(IDC_PAN_ID), Qt::Key_Backspace);
    QTest::keyClicks(Field(IDC_PAN_ID), digits);
  }

  TempConfigHome m_home;
  VesksimProcess m_sim;
  std::unique_ptr<CveskConfigDlg> m_dlg;
};

TEST_F(ModemOperationsTest, ReadFillsEveryFieldAndHoldsThePort) {
  StartModem();
  ReadModem();
  EXPECT_EQ(ItemText(*m_dlg, IDC_SERIAL_NUMBER), QString("100000001"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MAC_ADDRESS), QString("00:1b:c5:0c:60:00:00:01"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_DEVICE_MODE), QString("координатор"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_SOFTWARE_VERSION), QString("1.4.2.17"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_HARDWARE_VERSION), QString("12"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_TYPE_DESIGNATION), QString("VESK M-2.04.1.001"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_PAN_ID), QString("1a2b"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MODEM_TIMEOUT), QString("10"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MODEM_BAUD), QString("115200"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MODEM_PARITY), QString("нет"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MODEM_STOP_BITS), QString("1"));
  EXPECT_EQ(ItemText(*m_dlg, IDC_MODEM_DATA_BITS), QString("8"));
  for (QCheckBox* box : m_dlg->m_channelBox) EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(m_dlg->m_allChannelsBox->isChecked());
  EXPECT_EQ(m_dlg->m_channelMask, 0x7FFF800u);
  // The coordinator's serial number also in the bridge field of the network window.
  EXPECT_EQ(m_dlg->m_addons->ItemAs<QLineEdit>(IDC_BRIDGE_SN1)->text(), QString("100000001"));
  // Holding: the reading worker keeps the port (a second opener is refused).
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 0);
  EXPECT_EQ(m_dlg->m_session->m_readerRun, 1);
  EXPECT_EQ(m_dlg->m_session->Info().m_panIdState, STATE_KNOWN);
  EXPECT_EQ(m_dlg->m_session->Info().m_portSettingsState, STATE_KNOWN);
}

// The adapter of COM1 pulled out: COM1's own link dangles. "Прочитать" opens nothing, not even
// the modem that another link of the same number (vesksim's com1) leads to.
TEST_F(ModemOperationsTest, ReadAfterThePulledAdapterOpensNothing) {
  StartModem();
  std::filesystem::create_symlink(m_home.Path() + "/ttyUSB7", m_home.Path() + "/veskConfig/dosdevices/COM1");
  Click(IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "Невозможно открыть порт COM1 / ошибка" && ControlsEnabled(); }, 10000))
      << Status().toStdString();
  EXPECT_EQ(m_sim.CountRequests("3C"), 0) << m_sim.Log();
}

TEST_F(ModemOperationsTest, KeepAliveRequestGoesOutWhileHolding) {
  StartModem();
  m_dlg->m_session->m_keepAliveSleeps = 2;  // one exchange every 0.3 s instead of every ten seconds
  ReadModem();
  const int afterRead = m_sim.CountRequests(SERIAL_NUMBER_REQUEST);
  EXPECT_EQ(afterRead, 1);
  ASSERT_TRUE(WaitFor([&] { return m_sim.CountRequests(SERIAL_NUMBER_REQUEST) >= afterRead + 2; }, 5000))
      << m_sim.Log();
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 0);
  // A stop request ends the loop and releases the port.
  m_dlg->m_session->StopWorkers();
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 1);
  EXPECT_FALSE(m_dlg->m_session->HasPort());
}

// A keep-alive exchange waiting on a slow modem (every answer 1.7 s late, inside the 2 s
// time-out): "Прочитать" waits for it, showing its progress text, then the loop ends, the port
// is released and the new read goes through.
TEST_F(ModemOperationsTest, ReadDuringASlowKeepAliveExchangeEndsTheLoopAndReadsAgain) {
  StartModem({"--delay-ms", "1700"});
  m_dlg->m_session->m_keepAliveSleeps = 1;
  Click(IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE && ControlsEnabled(); }, 60000)) << Status().toStdString();
  // The keep-alive request has reached the modem; its answer is 1.7 s away.
  ASSERT_TRUE(WaitFor([&] { return m_sim.CountRequests(SERIAL_NUMBER_REQUEST) == 2; }, 10000)) << m_sim.Log();
  StatusRecorder recorder(m_dlg->ItemAs<QLabel>(IDC_STATUS));
  Click(IDC_READ);  // returns once the keep-alive loop has ended and the new reader has started
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 0);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE && ControlsEnabled(); }, 60000)) << Status().toStdString();
  // The exchange's progress text while the button waited, then the new read (its first
  // command's text stays for the 1.7 s its answer takes).
  const QStringList& texts = recorder.Texts();
  const auto progress = texts.indexOf("ожидание ответа 99 %");
  const auto reading = texts.indexOf("чтение серийного номера");
  EXPECT_GE(progress, 0) << texts.join(" | ").toStdString();
  EXPECT_GT(reading, progress) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts.back(), READ_DONE);
  // Read, keep-alive, read: each read ends with the interface settings (0x02).
  EXPECT_EQ(m_sim.CountRequests(SERIAL_NUMBER_REQUEST), 3);
  EXPECT_EQ(m_sim.CountRequests("3C 02 00"), 2);
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 0);
}

TEST_F(ModemOperationsTest, WriteOfChangedPanIdReachesTheModem) {
  StartModem();
  ReadModem();
  TypePanId("beef");
  EXPECT_EQ(m_dlg->m_session->Info().m_panId, 0xBEEF);
  EXPECT_EQ(m_dlg->m_session->Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
  MessageBoxAnswerer answerer(QMessageBox::No);
  Click(IDC_WRITE);
  ASSERT_TRUE(WaitFor([&] { return m_dlg->m_session->m_writerIdle == 1 && ControlsEnabled(); }, 10000));
  EXPECT_EQ(Status(), QString("запись параметров завершена"));
  EXPECT_FALSE(answerer.Answered());  // the interface selections agree: no question
  EXPECT_EQ(State()["panId"], "beef");
  EXPECT_EQ(m_dlg->m_session->Info().m_panIdState, STATE_KNOWN);
  // The keep-alive loop was ended for the write; the port is free again.
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 1);
}

// A profile saved from a read, edited and loaded into the form: loading sends nothing,
// "Записать" writes the changed group.
TEST_F(ModemOperationsTest, ProfileSavedLoadedAndWritten) {
  StartModem();
  ReadModem();
  const QString path = QString::fromStdString(m_home.Path() + "/modem.json");
  ASSERT_TRUE(m_dlg->SaveProfile(path));
  nlohmann::json profile = nlohmann::json::parse(ReadFileText(path.toStdString()));
  EXPECT_EQ(profile["identity"]["serialNumber"], "100000001");
  EXPECT_EQ(profile["panId"], "1a2b");
  profile["panId"] = "beef";
  std::ofstream(path.toStdString()) << profile.dump(2);
  ASSERT_TRUE(m_dlg->LoadProfile(path));
  EXPECT_EQ(Field(IDC_PAN_ID)->text(), QString("beef"));
  EXPECT_EQ(m_dlg->m_session->Info().m_panIdState, STATE_KNOWN | STATE_CHANGED);
  EXPECT_EQ(m_dlg->m_session->Info().m_channelListState, STATE_KNOWN);
  EXPECT_EQ(State()["panId"], "1a2b");
  MessageBoxAnswerer answerer(QMessageBox::No);
  Click(IDC_WRITE);
  ASSERT_TRUE(WaitFor([&] { return m_dlg->m_session->m_writerIdle == 1 && ControlsEnabled(); }, 10000));
  EXPECT_EQ(Status(), QString("запись параметров завершена"));
  EXPECT_EQ(State()["panId"], "beef");
}

TEST_F(ModemOperationsTest, WriteRefusedByValidationSendsNothing) {
  StartModem();
  ReadModem();
  QTest::mouseClick(m_dlg->m_allChannelsBox, Qt::LeftButton);  // ticked: all channels
  QTest::mouseClick(m_dlg->m_allChannelsBox, Qt::LeftButton);  // unticked: no channel at all
  EXPECT_EQ(m_dlg->m_session->Info().m_channelList, 0);
  const std::string stateBefore = ReadFileText(StatePath());
  m_dlg->m_session->StopWorkers();
  const std::string logBefore = m_sim.Log();
  MessageBoxAnswerer answerer(QMessageBox::Yes);
  Click(IDC_WRITE);
  ASSERT_TRUE(WaitFor([&] { return m_dlg->m_session->m_writerIdle == 1 && ControlsEnabled(); }, 10000));
  EXPECT_EQ(Status(), QString("ошибка в списке частотных диапазонов"));
  QTest::qWait(100);
  EXPECT_EQ(m_sim.Log(), logBefore);  // not one request
  EXPECT_EQ(ReadFileText(StatePath()), stateBefore);
  EXPECT_FALSE(answerer.Answered());  // ShowWriteResult was not called
  EXPECT_FALSE(m_dlg->m_session->HasPort());
}

TEST_F(ModemOperationsTest, NetStartAfterReadEndsKeepAliveFirst) {
  StartModem();
  ReadModem();
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 0);
  Click(IDC_NET_START);  // runs on the UI thread: returns when NET START is done
  // The holder released the port before NET START opened it again (an open port would have
  // refused the second opening).
  EXPECT_EQ(Status(), QString("команда выполнена успешно"));
  EXPECT_EQ(m_dlg->m_session->m_readerIdle, 1);
  EXPECT_FALSE(m_dlg->m_session->HasPort());
  EXPECT_TRUE(ControlsEnabled());
  EXPECT_EQ(m_sim.CountRequests("3C 8B"), 1);
}

TEST_F(ModemOperationsTest, PortSettingsQuestionAfterWriteCopiesWithoutStoring) {
  StartModem();
  ReadModem();
  // The user stores a connection choice, then changes the modem's own interface speed.
  auto* comBaud = m_dlg->ItemAs<QComboBox>(IDC_COM_BAUD);
  comBaud->setFocus();
  QTest::keyClick(comBaud, Qt::Key_Home);
  QTest::keyClick(comBaud, Qt::Key_End);  // "115200" chosen by hand: stored
  const std::string storedBefore = m_home.RegistryFileBytes();
  ASSERT_NE(storedBefore.find("\"lastComSpeed\"=dword:00000007"), std::string::npos);
  auto* modemBaud = m_dlg->ItemAs<QComboBox>(IDC_MODEM_BAUD);
  modemBaud->setFocus();
  QTest::keyClick(modemBaud, Qt::Key_Up);  // "38400"
  EXPECT_EQ(m_dlg->m_session->Info().m_portBaud, 64);

  MessageBoxAnswerer answerer(QMessageBox::Yes);
  Click(IDC_WRITE);
  ASSERT_TRUE(WaitFor([&] { return m_dlg->m_session->m_writerIdle == 1 && ControlsEnabled(); }, 10000));
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Caption(), QString("Изменены параметры соединения"));
  EXPECT_EQ(Status(), QString("запись параметров завершена"));
  EXPECT_EQ(State()["uart"]["baudCode"], 64);
  EXPECT_EQ(comBaud->currentText(), QString("38400"));  // the connection list took the copy
  EXPECT_EQ(m_home.RegistryFileBytes(), storedBefore);  // and nothing was stored
}

}  // namespace
