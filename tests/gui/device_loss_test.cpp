// The modem's device going away (a USB adapter pulled out) under the windows: the held line
// after a read, the monitor, and a read under way each end at once, release the port and give
// the controls back with the loss as the last status text; once the device is back the
// buttons work again. The windows run on a scripted device and the virtual clock.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/veskconfig_dlg.h"
#include "gui_test_support.h"
#include "kept_scripted_device.h"
#include "modem/operation_texts.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "session/session.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

namespace {

const QString DEVICE_GONE = QString::fromWCharArray(operation_texts::DEVICE_GONE);
const QString READ_DONE = "чтение параметров завершено";
const std::string SERIAL_NUMBER_REQUEST = "3C 0A 00 0A 3E";

// Requests of the device read in order, each with a healthy answer's payload.
struct ReadAnswer {
  uint8_t code;
  std::vector<uint8_t> payload;
};
const std::vector<ReadAnswer> READ_ANSWERS = {
    {CMD_SERIAL_NUMBER, {'V', 'M', '1', '2', '3', '4', '5', '6', '7'}},
    {CMD_MAC_ADDRESS, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0xF0}},
    {CMD_SOFTWARE_VERSION, {1, 2, 3, 4}},
    {CMD_HARDWARE_VERSION, {2, 4, 1, 0, 0, 1, 0x0A}},
    {CMD_PAN_ID, {0x12, 0x34}},
    {CMD_CHANNEL_LIST, {0x07, 0xFF, 0xF8, 0x00}},
    {CMD_DEVICE_TYPE, {0x00}},
    {CMD_PORT_SETTINGS, {0x08, 0x01, 0x01, 0x01, 0x64}},
};
// A read answered at once takes its eight requests and a 100 ms pause after each.
constexpr int64_t READ_MS = 800;

class DeviceLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dlg = std::make_unique<CveskConfigDlg>();
    m_dlg->m_exitProcess = [](int) {};
    Session& session = *m_dlg->m_session;
    session.m_clock = &m_clock;
    session.m_makePort = [this](const std::wstring& name) { return KeptScriptedDevice::MakePort(name, m_device); };
    QComboBox* ports = m_dlg->m_portCombo;
    ports->addItem(QStringLiteral("COM3"));
    ports->setCurrentIndex(ports->findText(QStringLiteral("COM3")));
    m_dlg->show();
  }

  // The windows go before the device and the clock their workers use.
  void TearDown() override { m_dlg.reset(); }

  CveskConfigDlg& Main() { return *m_dlg; }
  Session& TheSession() { return *m_dlg->m_session; }
  veskMonitor& Monitor() { return *m_dlg->m_monitor; }
  QString Status() { return ItemText(*m_dlg, IDC_STATUS); }

  void Click(TemplateDialog& window, int id) {
    auto* button = window.ItemAs<QPushButton>(id);
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  static bool IsEnabled(TemplateDialog& window, int id) { return window.Item(id)->isEnabled(); }

  bool OperationControls(bool enabled) { return OperationControlsAre(Main(), enabled); }
  bool MonitorIdle() {
    return IsEnabled(Monitor(), IDC_MONITOR_START) && !IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 0;
  }
  bool MonitorRunning() {
    return !IsEnabled(Monitor(), IDC_MONITOR_START) && IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 1;
  }

  void AnswerReads() {
    for (const ReadAnswer& a : READ_ANSWERS) m_device.Answer(a.code, Frame(a.code | RESPONSE_BIT, a.payload));
  }
  std::vector<std::string> Written() const {
    std::vector<std::string> frames;
    for (const auto& frame : m_device.m_written) frames.push_back(Hex(frame));
    return frames;
  }
  // Serves the event loop until everything queued for the UI thread so far has run.
  static void RunQueued() {
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return reached; }));
  }

  TempConfigHome m_home;
  VirtualClock m_clock;
  ScriptedDevice m_device{m_clock};
  std::unique_ptr<CveskConfigDlg> m_dlg;
};

// After a read the line is held with a keep-alive every 10.1 s; the device goes 5 s after the
// second one. The hold ends at the 100 ms sleep the loss falls in, sends nothing more, closes
// the port, and the status line says the device was disconnected.
TEST_F(DeviceLossTest, HeldLineEndsWhenTheDeviceGoes) {
  AnswerReads();
  const int64_t start = m_clock.NowMs();
  m_device.m_goneAtMs = start + READ_MS + 25050;
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return TheSession().m_readerIdle == 1; }));
  EXPECT_EQ(Status(), DEVICE_GONE);
  EXPECT_TRUE(OperationControls(true));
  EXPECT_FALSE(TheSession().HasPort());
  EXPECT_EQ(ItemText(Main(), IDC_SERIAL_NUMBER), "VM1234567");
  EXPECT_EQ(m_device.m_openCount, 1);
  EXPECT_EQ(m_device.m_closeCount, 1);
  ASSERT_EQ(m_device.m_written.size(), READ_ANSWERS.size() + 2);
  EXPECT_EQ(Written().back(), SERIAL_NUMBER_REQUEST);
  EXPECT_EQ(m_device.m_writtenAtMs.back(), start + READ_MS + 20100);
  EXPECT_EQ(m_clock.NowMs(), start + READ_MS + 25100);
}

// The device goes during the fourth read (the hardware version): the read fails at once with
// its own text, then the loss is the last text, the port is closed and the controls are back.
// With the device back, "Прочитать" reads the modem and holds the line again.
TEST_F(DeviceLossTest, ReadFailsWhenTheDeviceGoesAndWorksOnceItIsBack) {
  AnswerReads();
  const int64_t start = m_clock.NowMs();
  m_device.m_goneAtMs = start + 250;  // in the pause after the third answer
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return TheSession().m_readerIdle == 1; }));
  EXPECT_EQ(Status(), DEVICE_GONE);
  EXPECT_TRUE(OperationControls(true));
  EXPECT_FALSE(TheSession().HasPort());
  EXPECT_EQ(m_device.m_closeCount, 1);
  EXPECT_EQ(Written(), (std::vector<std::string>{"3C 0A 00 0A 3E", "3C 09 00 09 3E", "3C 0F 00 0F 3E"}));
  EXPECT_EQ(m_clock.NowMs(), start + 300);

  m_device.m_goneAtMs.reset();
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == READ_DONE && OperationControls(true); }));
  EXPECT_EQ(TheSession().m_readerIdle, 0);  // holding the line
  TheSession().StopWorkers();
  EXPECT_FALSE(TheSession().HasPort());
  EXPECT_EQ(m_device.m_openCount, 2);
  EXPECT_EQ(m_device.m_closeCount, 2);
  EXPECT_EQ(Written().at(3), "3C 0A 00 0A 3E");
  EXPECT_EQ(Written().at(10), "3C 02 00 02 3E");
  EXPECT_EQ(Status(), READ_DONE);
}

// Two events, then the device goes: monitoring ends as "Останов" ends it, with both rows in
// the list and the loss in the status line.
TEST_F(DeviceLossTest, MonitorEndsWhenTheDeviceGoes) {
  const int64_t start = m_clock.NowMs();
  m_device.Feed(Frame(EVENT_DEVICE_START, {16}), start + 1000);
  m_device.Feed(Frame(EVENT_DEVICE_ERROR, {8}), start + 2000);
  m_device.m_goneAtMs = start + 5000;
  Click(Main(), IDC_MONITOR);
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(MonitorRunning());
  ASSERT_TRUE(WaitFor([&] { return MonitorIdle(); }));
  EXPECT_EQ(Monitor().m_workerIdle, 1);
  EXPECT_EQ(Status(), DEVICE_GONE);
  EXPECT_TRUE(OperationControls(true));
  EXPECT_FALSE(TheSession().HasPort());
  EXPECT_FALSE(TheSession().HasClient());
  EXPECT_EQ(m_device.m_closeCount, 1);
  EXPECT_TRUE(m_device.m_written.empty());
  const QAbstractItemView* list = Monitor().m_eventList;
  ASSERT_EQ(RowCount(list), 2);
  EXPECT_EQ(CellText(list, 0, 1), "Start");
  EXPECT_EQ(CellText(list, 0, 2), "перезапуск при контроле сетевой активности");
  EXPECT_EQ(CellText(list, 1, 1), "Error");
  EXPECT_EQ(CellText(list, 1, 2), "нет ответа от координатора");
  EXPECT_EQ(m_clock.NowMs(), start + 5000);
}

// "Останов" pressed (or the window closed) after the worker has seen the loss and asked for the
// ending, before the UI thread has run it: monitoring ends once, and the ending asked for is
// dropped, also when monitoring has been started again (with the device back) by then.
class StopAtTheLossTest : public DeviceLossTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopAtTheLossTest, EndsMonitoringOnce) {
  const bool byClosing = GetParam();
  std::atomic<bool> goNow{false};
  m_device.m_beforeRead = [&] {
    if (goNow) m_device.GoNow();
  };
  Click(Main(), IDC_MONITOR);
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  // From here the worker needs the UI thread no more: it is waited for without serving it.
  goNow = true;
  QElapsedTimer waited;
  waited.start();
  while (Monitor().m_workerIdle != 1 && waited.elapsed() < 5000) std::this_thread::yield();
  ASSERT_EQ(Monitor().m_workerIdle, 1);

  if (byClosing) {
    Monitor().close();
    EXPECT_FALSE(Monitor().isVisible());
  } else {
    Click(Monitor(), IDC_MONITOR_STOP);
  }
  EXPECT_TRUE(MonitorIdle());
  EXPECT_EQ(Status(), DEVICE_GONE);
  EXPECT_FALSE(TheSession().HasPort());
  EXPECT_TRUE(OperationControls(true));

  m_device.m_beforeRead = nullptr;
  m_device.m_goneAtMs.reset();
  if (byClosing) Click(Main(), IDC_MONITOR);
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  RunQueued();
  EXPECT_TRUE(MonitorRunning());
  EXPECT_TRUE(TheSession().HasPort());
  Click(Monitor(), IDC_MONITOR_STOP);
  EXPECT_TRUE(MonitorIdle());
  EXPECT_EQ(Status(), "...");
  EXPECT_EQ(m_device.m_openCount, 2);
  EXPECT_EQ(m_device.m_closeCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Endings, StopAtTheLossTest, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "ByClosingTheWindow" : "ByStop"; });

}  // namespace
