// The monitor window against vesksim: injected start and error events in the log, stopping
// (also before the listener starts and by closing the window), a port that cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDate>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "sim_window_fixture.h"
#include "windows/list_columns.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

namespace {

using Row = std::vector<QString>;

constexpr const char* START_16 = "перезапуск при контроле сетевой активности";
constexpr const char* ERROR_8 = "нет ответа от координатора";
// Events the modem sends on its own: a start with code 16 and an error with code 8, in turn.
const std::vector<std::string> EVENTS = {"--event-every-ms", "150", "--event", "start:16", "--event", "error:8"};

class MonitorWindowTest : public SimWindowTest {
 protected:
  veskMonitor& Monitor() { return *Main().m_monitor; }
  QTreeWidget* List() { return Monitor().m_eventList; }
  void ShowMonitor() {
    Click(Main(), IDC_MONITOR);
    ASSERT_TRUE(Monitor().isVisible());
    ASSERT_EQ(Main().m_monitorShown, 1);
  }
  bool Running() {
    return !IsEnabled(Monitor(), IDC_MONITOR_START) && IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 1;
  }
  bool Idle() {
    return IsEnabled(Monitor(), IDC_MONITOR_START) && !IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 0;
  }
  bool OperationControls(bool enabled) { return OperationControlsAre(Main(), enabled); }
  // After "Останов": the line is free, the controls are back, "..." in the status line.
  void ExpectStopped() {
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Monitor().m_workerIdle, 1);
    EXPECT_FALSE(Main().m_session->HasPort());
    EXPECT_FALSE(Main().m_session->HasClient());
    EXPECT_TRUE(OperationControls(true));
    EXPECT_EQ(Status(), "...");
  }
};

TEST_F(MonitorWindowTest, ColumnsHaveTheirHeadingsAndWidths) {
  StartWithoutModem();
  // The second heading: Latin C, Cyrillic "обыти", Latin e.
  const QString event = QString::fromUtf8(
      "C\xd0\xbe\xd0\xb1\xd1\x8b\xd1\x82\xd0\xb8"
      "e");
  ASSERT_EQ(event.size(), 7);
  const QString headings[] = {"Время", event, "Описание"};
  const int widths[] = {140, 80, 330};
  ASSERT_EQ(List()->columnCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(List()->headerItem()->text(i), headings[i]);
    EXPECT_EQ(List()->columnWidth(i), ScaledColumnWidth(widths[i], Monitor().BaseUnitX()));
  }
  EXPECT_TRUE(Idle());
}

TEST_F(MonitorWindowTest, InjectedEventsAppearAsRowsAndStopBringsTheControlsBack) {
  StartWith(EVENTS);
  ShowMonitor();
  const QDate today = QDate::currentDate();
  Click(Monitor(), IDC_MONITOR_START);
  EXPECT_TRUE(Running());
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  EXPECT_TRUE(OperationControls(false));
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= 2; }));

  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  const auto rows = Rows(List());
  ASSERT_GE(rows.size(), 2u);
  // Start and error events in turn, from the first one the modem sent.
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool start = rows[i][1] == "Start";
    EXPECT_EQ(rows[i][1], start ? "Start" : "Error") << i;
    EXPECT_EQ(rows[i][2], QString::fromUtf8(start ? START_16 : ERROR_8)) << i;
    if (i > 0) {
      EXPECT_NE(rows[i][1], rows[i - 1][1]) << i;
    }
    const QRegularExpression time(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d) \\d\\d\\.\\d\\d\\.\\d\\d\\.0\\d\\d\\d$"));
    const auto match = time.match(rows[i][0]);
    ASSERT_TRUE(match.hasMatch()) << rows[i][0].toStdString();
    const QDate shown(2000 + match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    EXPECT_GE(shown, today);
    EXPECT_LE(shown, QDate::currentDate());
  }
  // The listener sends nothing.
  EXPECT_TRUE(Received().empty());
  // The rows stay; a new run appends to them.
  const size_t kept = rows.size();
  EXPECT_EQ(static_cast<size_t>(List()->topLevelItemCount()), kept);
}

TEST_F(MonitorWindowTest, EventsBackToBackAtTheLineRateAreAllShownInOrder) {
  constexpr int BURST_EVENTS = 2000;
  StartWith(
      {"--line-rate", "--event-burst", std::to_string(BURST_EVENTS), "--event", "start:16", "--event", "error:8"});
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  m_sim.Signal(SIGUSR1);
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= BURST_EVENTS; }, 120000))
      << List()->topLevelItemCount() << " rows";
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  const auto rows = Rows(List());
  ASSERT_EQ(rows.size(), static_cast<size_t>(BURST_EVENTS));
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool start = i % 2 == 0;
    ASSERT_EQ(rows[i][1], start ? "Start" : "Error") << i;
    ASSERT_EQ(rows[i][2], QString::fromUtf8(start ? START_16 : ERROR_8)) << i;
  }
}

TEST_F(MonitorWindowTest, StartOnAPortThatCannotBeOpenedStaysRunningUntilStop) {
  StartWithoutModem();
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return Monitor().m_workerIdle == 1; }));
  EXPECT_EQ(Status(), "Невозможно открыть порт COM77 / ошибка");
  EXPECT_TRUE(Running());
  EXPECT_TRUE(OperationControls(false));
  EXPECT_FALSE(Main().m_session->HasPort());

  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
}

// Events every 150 ms, and every 20 ms (a listener that started for a moment would catch one).
class StopRightAfterStartTest : public MonitorWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopRightAfterStartTest, KeepsTheListenerFromStarting) {
  StartWith({"--event-every-ms", GetParam(), "--event", "start:16", "--event", "error:8"});
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  EXPECT_EQ(List()->topLevelItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EventPeriods, StopRightAfterStartTest, ::testing::Values("150", "20"),
                         [](const auto& paramInfo) { return std::string("Every") + paramInfo.param + "Ms"; });

TEST_F(MonitorWindowTest, StartEndsTheKeepAliveOfARead) {
  // Start events only: an error event during a response wait fails the read.
  StartWith({"--event-every-ms", "150", "--event", "start:16"});
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "чтение параметров завершено" && IsEnabled(Main(), IDC_MONITOR); }));
  ASSERT_EQ(Main().m_session->m_readerIdle, 0);
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= 1; }));
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
}

TEST_F(MonitorWindowTest, ClosingWhileMonitoringStopsAndShowingAgainKeepsTheRows) {
  StartWith(EVENTS);
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= 1; }));
  Monitor().close();
  EXPECT_FALSE(Monitor().isVisible());
  EXPECT_EQ(Main().m_monitorShown, 0);
  ExpectStopped();
  const auto rows = Rows(List());

  ShowMonitor();
  EXPECT_EQ(Rows(List()), rows);
  // Closing while idle only hides and clears the flag.
  Monitor().close();
  EXPECT_FALSE(Monitor().isVisible());
  EXPECT_EQ(Main().m_monitorShown, 0);
  EXPECT_EQ(Rows(List()), rows);
}

TEST_F(MonitorWindowTest, ClearDuringMonitoringEmptiesTheListAndTheNextEventIsTheFirstRow) {
  StartWith(EVENTS);
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= 2; }));
  Click(Monitor(), IDC_MONITOR_CLEAR);
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  // A row is inserted first and gets its other columns right after.
  ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() >= 1 && !List()->topLevelItem(0)->text(2).isEmpty(); }));
  const QString kind = List()->topLevelItem(0)->text(1);
  EXPECT_TRUE(kind == "Start" || kind == "Error") << kind.toStdString();
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
}

TEST_F(MonitorWindowTest, EnterAndEscapeDoNothing) {
  StartWithoutModem();
  ShowMonitor();
  for (int id : {IDC_EVENT_LIST, IDC_MONITOR_START, IDC_MONITOR_CLEAR})
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(Monitor().Item(id), key);
  QTest::keyClick(&Monitor(), Qt::Key_Escape);
  EXPECT_TRUE(Monitor().isVisible());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Main().m_monitorShown, 1);
  EXPECT_EQ(Status(), "...");
}

}  // namespace
