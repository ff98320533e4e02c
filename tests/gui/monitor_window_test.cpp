// The monitor window against vesksim: injected start and error events in the log, stopping
// (also before the listener starts and by closing the window), a port that cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTableView>
#include <filesystem>

#include "resources/resource_ids.h"
#include "serial/serial_port.h"
#include "sim_window_fixture.h"
#include "windows/event_table_model.h"
#include "windows/list_columns.h"
#include "windows/vesk_addons_dlg.h"
#include "windows/vesk_info_table_dlg.h"
#include "windows/vesk_monitor.h"

namespace {

using Row = std::vector<QString>;

// Expected descriptions for codes 16 and 8, held as UTF-8 and turned into QString with fromUtf8
// wherever a row's column 2 is compared.
constexpr const char* START_16 = "перезапуск при контроле сетевой активности";
constexpr const char* ERROR_8 = "нет ответа от координатора";
// Events the modem sends on its own: a start with code 16 and an error with code 8, in turn.
const std::vector<std::string> EVENTS = {"--event-every-ms", "150", "--event", "start:16", "--event", "error:8"};

// Adds the monitor window's accessors and state checks to SimWindowTest; each test first starts
// vesksim (with or without a modem) through the base fixture, then drives the monitor through its
// real buttons.
class MonitorWindowTest : public SimWindowTest {
 protected:
  // Assumes the main window has already created its monitor; the pointer is dereferenced as is.
  veskMonitor& Monitor() { return *Main().m_monitor; }
  QTableView* List() { return Monitor().m_eventList; }
  // A failed ASSERT here returns only from this helper, so the calling test goes on after it.
  void ShowMonitor() {
    Click(Main(), IDC_MONITOR);
    ASSERT_TRUE(Monitor().isVisible());
    ASSERT_EQ(Main().m_monitorShown, 1);
  }
  // Running needs all three to agree: Start disabled, Stop enabled and m_monitoring at 1, so a
  // button state that lags the flag fails the check.
  bool Running() {
    return !IsEnabled(Monitor(), IDC_MONITOR_START) && IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 1;
  }
  // Idle is the exact opposite on all three points.
  bool Idle() {
    return IsEnabled(Monitor(), IDC_MONITOR_START) && !IsEnabled(Monitor(), IDC_MONITOR_STOP) &&
           Monitor().m_monitoring == 0;
  }
  // Delegates to the fixture's OperationControlsAre for the main window's operation buttons.
  bool OperationControls(bool enabled) { return OperationControlsAre(Main(), enabled); }
  // After "Останов": the line is free, the controls are back, "..." in the status line.
  void ExpectStopped() {
    // EXPECT rather than ASSERT, so every mismatch of the stopped state is reported, not only the
    // first.
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Monitor().m_workerIdle, 1);
    EXPECT_FALSE(Main().m_session->HasPort());
    EXPECT_FALSE(Main().m_session->HasClient());
    EXPECT_TRUE(OperationControls(true));
    EXPECT_EQ(Status(), "...");
  }
};

// Widths are given in the window's base units and converted with ScaledColumnWidth and BaseUnitX,
// so the expected pixel widths come from the same conversion the window uses.
TEST_F(MonitorWindowTest, ColumnsHaveTheirHeadingsAndWidths) {
  StartWithoutModem();
  // The second heading: Latin C, Cyrillic "обыти", Latin e.
  const QString event = QString::fromUtf8(
      "C\xd0\xbe\xd0\xb1\xd1\x8b\xd1\x82\xd0\xb8"
      "e");
  // Seven characters proves the mixed Latin and Cyrillic bytes decoded as one character each.
  ASSERT_EQ(event.size(), 7);
  const QString headings[] = {"Время", event, "Описание"};
  const int widths[] = {140, 80, 330};
  ASSERT_EQ(List()->model()->columnCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(List()->model()->headerData(i, Qt::Horizontal).toString(), headings[i]);
    EXPECT_EQ(List()->columnWidth(i), ScaledColumnWidth(widths[i], Monitor().BaseUnitX()));
  }
  EXPECT_TRUE(Idle());
}

TEST_F(MonitorWindowTest, InjectedEventsAppearAsRowsAndStopBringsTheControlsBack) {
  StartWith(EVENTS);
  ShowMonitor();
  // Taken before Start, so each shown date must lie between this day and the day after Stop; a run
  // across midnight still passes.
  const QDate today = QDate::currentDate();
  Click(Monitor(), IDC_MONITOR_START);
  EXPECT_TRUE(Running());
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  EXPECT_TRUE(OperationControls(false));
  // Two rows are needed before the alternation check below means anything.
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= 2; }));

  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  const auto rows = Rows(List());
  ASSERT_GE(rows.size(), 2u);
  // Start and error events in turn, from the first one the modem sent.
  for (size_t i = 0; i < rows.size(); ++i) {
    // The first row may be either kind, since the listener can start between the modem's events;
    // the kind then picks the expected description.
    const bool start = rows[i][1] == "Start";
    EXPECT_EQ(rows[i][1], start ? "Start" : "Error") << i;
    EXPECT_EQ(rows[i][2], QString::fromUtf8(start ? START_16 : ERROR_8)) << i;
    if (i > 0) {
      // Each row differs from the one before, so the whole list alternates start, error, start.
      EXPECT_NE(rows[i][1], rows[i - 1][1]) << i;
    }
    // Day-month-year, hours.minutes.seconds, then the milliseconds as four digits with a leading
    // zero: 42 ms gives "05-03-13 14.07.09.0042".
    const QRegularExpression time(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d) \\d\\d\\.\\d\\d\\.\\d\\d\\.0\\d\\d\\d$"));
    const auto match = time.match(rows[i][0]);
    ASSERT_TRUE(match.hasMatch()) << rows[i][0].toStdString();
    // Groups 3, 2, 1 are year, month, day; the year is 2000 plus the two digits, so "05-03-13" is
    // 5 March 2013.
    const QDate shown(2000 + match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    EXPECT_GE(shown, today);
    EXPECT_LE(shown, QDate::currentDate());
  }
  // The listener sends nothing.
  EXPECT_TRUE(Received().empty());
  // The rows stay; a new run appends to them.
  const size_t kept = rows.size();
  // Stop neither adds nor removes rows.
  EXPECT_EQ(static_cast<size_t>(RowCount(List())), kept);
}

TEST_F(MonitorWindowTest, EventsBackToBackAtTheLineRateAreAllShownInOrder) {
  constexpr int BURST_EVENTS = 2000;
  // --line-rate with a burst sends the 2000 events back to back instead of on a period.
  StartWith(
      {"--line-rate", "--event-burst", std::to_string(BURST_EVENTS), "--event", "start:16", "--event", "error:8"});
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  // The burst is released only after the status shows monitoring, so the first row is the first
  // start event and the kind follows the index exactly.
  m_sim.Signal(SIGUSR1);
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= BURST_EVENTS; }, 120000)) << RowCount(List()) << " rows";
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  const auto rows = Rows(List());
  // Exactly 2000 rows: none lost and none doubled.
  ASSERT_EQ(rows.size(), static_cast<size_t>(BURST_EVENTS));
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool start = i % 2 == 0;
    // ASSERT in the loop stops at the first wrong row instead of reporting hundreds.
    ASSERT_EQ(rows[i][1], start ? "Start" : "Error") << i;
    ASSERT_EQ(rows[i][2], QString::fromUtf8(start ? START_16 : ERROR_8)) << i;
  }
}

// With no modem the port (COM77 here) cannot be opened; the worker ends at once, yet the window
// stays in the running state with the operation controls locked until Stop.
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

// Start then Stop with nothing processed in between; no row may appear, which at the 20 ms period
// means the listener never ran.
TEST_P(StopRightAfterStartTest, KeepsTheListenerFromStarting) {
  StartWith({"--event-every-ms", GetParam(), "--event", "start:16", "--event", "error:8"});
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
  EXPECT_EQ(RowCount(List()), 0);
}

// The name generator turns "150" into "Every150Ms".
INSTANTIATE_TEST_SUITE_P(EventPeriods, StopRightAfterStartTest, ::testing::Values("150", "20"),
                         [](const auto& paramInfo) { return std::string("Every") + paramInfo.param + "Ms"; });

TEST_F(MonitorWindowTest, StartEndsTheKeepAliveOfARead) {
  // Start events only: an error event during a response wait fails the read.
  StartWith({"--event-every-ms", "150", "--event", "start:16"});
  Click(Main(), IDC_READ);
  ASSERT_TRUE(WaitFor([&] { return Status() == "чтение параметров завершено" && IsEnabled(Main(), IDC_MONITOR); }));
  // Zero means the read's worker still holds the port in its keep-alive loop.
  ASSERT_EQ(Main().m_session->m_readerIdle, 0);
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  // Already 1 when the click returns: Start ended the keep-alive loop before it went on to open
  // the port itself.
  EXPECT_EQ(Main().m_session->m_readerIdle, 1);
  ASSERT_TRUE(WaitFor([&] { return Status() == "мониторинг"; }));
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= 1; }));
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
}

TEST_F(MonitorWindowTest, ClosingWhileMonitoringStopsAndShowingAgainKeepsTheRows) {
  StartWith(EVENTS);
  ShowMonitor();
  Click(Monitor(), IDC_MONITOR_START);
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= 1; }));
  // Closing does the same as Stop: the window hides, m_monitorShown drops to 0 and the full
  // stopped state follows.
  Monitor().close();
  EXPECT_FALSE(Monitor().isVisible());
  EXPECT_EQ(Main().m_monitorShown, 0);
  ExpectStopped();
  const auto rows = Rows(List());

  ShowMonitor();
  // Showing again brings back the same rows, unchanged.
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
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= 2; }));
  Click(Monitor(), IDC_MONITOR_CLEAR);
  // Clear empties the list at once, while the listener goes on running.
  EXPECT_EQ(RowCount(List()), 0);
  // A row is inserted first and gets its other columns right after.
  ASSERT_TRUE(WaitFor([&] { return RowCount(List()) >= 1 && !CellText(List(), 0, 2).isEmpty(); }));
  const QString kind = CellText(List(), 0, 1);
  EXPECT_TRUE(kind == "Start" || kind == "Error") << kind.toStdString();
  Click(Monitor(), IDC_MONITOR_STOP);
  ExpectStopped();
}

// The log as the context menu saves it, from rows of known events: CSV with a byte order mark
// and the list's columns, or the JSON lines of veskctl monitor, each row with its own port and
// offset from UTC.
TEST_F(MonitorWindowTest, SaveLogWritesTheRowsAsCsvOrAsJsonLines) {
  StartWithoutModem();
  ShowMonitor();
  // The context menu holds exactly one action, the save action.
  ASSERT_EQ(Monitor().m_contextMenu->actions().size(), 1);
  EXPECT_EQ(Monitor().m_contextMenu->actions()[0], Monitor().m_saveLogAction);
  EXPECT_EQ(Monitor().m_saveLogAction->text(), "Сохранить журнал…");
  // Each record is a date and time with milliseconds, a kind and a code; code 200 has no known
  // text and comes out as "неизвестный код DEVICE START".
  const EventRecord first[] = {{{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 16},
                               {{2013, 3, 5, 14, 7, 10, 0}, EventKind::DEVICE_START, 200}};
  const EventRecord second[] = {{{2026, 12, 15, 5, 17, 1, 323}, EventKind::DEVICE_ERROR, 8}};
  // The second argument is the offset from UTC in minutes: 180 gives +03:00 in the JSON time, -150
  // gives -02:30.
  Monitor().m_eventModel->Append(first, 180, L"COM3");
  Monitor().m_eventModel->Append(second, -150, L"/dev/ttyUSB0");

  using Format = veskMonitor::LogFormat;
  // CSV starts with a UTF-8 byte order mark, has the list's headings and ends each line with CR
  // LF.
  const std::string csv =
      "\xEF\xBB\xBF"
      "Время,C\xd0\xbe\xd0\xb1\xd1\x8b\xd1\x82\xd0\xb8"
      "e,Описание\r\n"
      "05-03-13 14.07.09.0042,Start,перезапуск при контроле сетевой активности\r\n"
      "05-03-13 14.07.10.0000,Start,неизвестный код DEVICE START\r\n"
      "15-12-26 05.17.01.0323,Error,нет ответа от координатора\r\n";
  // One JSON object per line with keys in alphabetical order; 42 ms is ".042" in "time" but
  // ".0042" in "timeText".
  const std::string jsonLines =
      R"({"code":16,"command":"monitor","description":"перезапуск при контроле сетевой активности",)"
      R"("event":"Start","kind":"start","ok":true,"port":"COM3","schema":1,)"
      R"("time":"2013-03-05T14:07:09.042+03:00","timeText":"05-03-13 14.07.09.0042"})"
      "\n"
      R"({"code":200,"command":"monitor","description":"неизвестный код DEVICE START",)"
      R"("event":"Start","kind":"start","ok":true,"port":"COM3","schema":1,)"
      R"("time":"2013-03-05T14:07:10.000+03:00","timeText":"05-03-13 14.07.10.0000"})"
      "\n"
      R"({"code":8,"command":"monitor","description":"нет ответа от координатора","event":"Error",)"
      R"("kind":"error","ok":true,"port":"/dev/ttyUSB0","schema":1,"time":"2026-12-15T05:17:01.323-02:30",)"
      R"("timeText":"15-12-26 05.17.01.0323"})"
      "\n";
  const struct {
    Format format;
    const char* name;
    const std::string& bytes;
  } cases[] = {{Format::CSV, "log.csv", csv}, {Format::JSON_LINES, "log.jsonl", jsonLines}};
  for (const auto& c : cases) {
    const std::string path = m_home.Path() + "/" + c.name;
    // Replaces the file dialog: the lambda sets the format and returns the path, so trigger writes
    // without asking.
    Monitor().m_chooseLogFile = [&](Format* format) {
      *format = c.format;
      return QString::fromStdString(path);
    };
    Monitor().m_saveLogAction->trigger();
    EXPECT_EQ(ReadFileText(path), c.bytes) << c.name;
    EXPECT_EQ(Status(), QString::fromStdString("журнал сохранен: " + path));
  }
  // Saving again replaces the file whole.
  const std::string path = m_home.Path() + "/log.csv";
  // JSON written to a .csv name: the format comes from the choice, not the extension, and the old
  // CSV content is replaced entirely.
  Monitor().m_chooseLogFile = [&](Format* format) {
    *format = Format::JSON_LINES;
    return QString::fromStdString(path);
  };
  Monitor().m_saveLogAction->trigger();
  EXPECT_EQ(ReadFileText(path), jsonLines);
  // A cancelled choice writes nothing.
  Monitor().m_chooseLogFile = [](Format*) { return QString(); };
  Monitor().m_saveLogAction->trigger();
  EXPECT_EQ(ReadFileText(path), jsonLines);
  // An empty log is its heading alone.
  Click(Monitor(), IDC_MONITOR_CLEAR);
  EXPECT_TRUE(Monitor().SaveLog(QString::fromStdString(path), Format::CSV));
  // The expected bytes are everything up to and including the first CR LF: the byte order mark and
  // the heading line.
  EXPECT_EQ(ReadFileText(path), csv.substr(0, csv.find("\r\n") + 2));
}

TEST_F(MonitorWindowTest, ALogThatCannotBeSavedIsReportedInABox) {
  StartWithoutModem();
  ShowMonitor();
  const EventRecord events[] = {{{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 16}};
  Monitor().m_eventModel->Append(events, 0, L"COM3");
  // The folder does not exist, so the save must fail.
  const std::string path = m_home.Path() + "/no such folder/log.csv";
  const QString statusBefore = Status();
  MessageBoxAnswerer answerer(QMessageBox::Ok);
  EXPECT_FALSE(Monitor().SaveLog(QString::fromStdString(path), veskMonitor::LogFormat::CSV));
  ASSERT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Caption(), "veskConfig");
  EXPECT_TRUE(answerer.Text().startsWith(QString::fromStdString("Журнал не сохранен: " + path + ": ")))
      << answerer.Text().toStdString();
  // A failure goes to a box only; the status line keeps its text.
  EXPECT_EQ(Status(), statusBefore);
  // A FIFO (or a device) is never replaced by the log: refused with the reason, nothing written.
  const std::string fifo = m_home.Path() + "/fifo.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Monitor().SaveLog(QString::fromStdString(fifo), veskMonitor::LogFormat::CSV));
  // A second box, so the answerer has now answered twice.
  EXPECT_EQ(answerer.Count(), 2);
  EXPECT_EQ(answerer.Text().toStdString(), "Журнал не сохранен: " + fifo + ": не обычный файл, ничего не записано");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(MonitorWindowTest, EnterAndEscapeDoNothing) {
  StartWithoutModem();
  ShowMonitor();
  // Return, Enter and Escape on the list, Start and Clear, then Escape on the window itself; none
  // may close it, start monitoring or change the status.
  for (int id : {IDC_EVENT_LIST, IDC_MONITOR_START, IDC_MONITOR_CLEAR})
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(Monitor().Item(id), key);
  QTest::keyClick(&Monitor(), Qt::Key_Escape);
  EXPECT_TRUE(Monitor().isVisible());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Main().m_monitorShown, 1);
  EXPECT_EQ(Status(), "...");
}

}  // namespace
