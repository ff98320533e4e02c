// The desktop tool under measurement: the same main window as veskConfig, driven through its
// real buttons against a vesksim the benchmark driver started. It reports, one "key value" line
// each on stdout:
//   app_ready_us          monotonic time when the application object has been made
//   window_built_us       ... when the main window (with its hidden secondary windows) is built
//   first_paint_us        ... when the main window is painted for the first time
//   first_paint_cpu_s     CPU time the process had used by then
//   rss_after_read_kb     peak resident set after "Прочитать" has finished
//   cpu_keepalive_s       CPU time of the process while the read holds the port (keep-alive)
//   cpu_monitor_idle_s    CPU time while monitoring a line without events
//   rows, rows_out_of_order, rows_seconds, max_loop_delay_ms, rss_after_rows_kb
//                         the monitor window while the modem sends a burst of events
// Usage: vesk_gui_bench --port COMn --sim-pid PID --events N --cpu-seconds S
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/veskconfig_dlg.h"
#include "resources/resource_ids.h"
#include "windows/vesk_monitor.h"

namespace {

struct Options {
  QString port;
  pid_t simPid = -1;
  long events = 0;
  double cpuSeconds = 60;
};

// The texts of the two events the driver's vesksim sends in turn (start:16, error:8).
const QString START_TEXT = QStringLiteral("перезапуск при контроле сетевой активности");
const QString ERROR_TEXT = QStringLiteral("нет ответа от координатора");

int64_t MonotonicUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Report(const char* key, const std::string& value) {
  std::printf("%s %s\n", key, value.c_str());
  std::fflush(stdout);
}
void Report(const char* key, double value) { Report(key, std::to_string(value)); }

[[noreturn]] void Fail(const std::string& why) {
  Report("error", why);
  std::_Exit(1);
}

// Peak resident set of this process, kB.
long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// CPU time of the calling thread.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Serves the event loop for `ms` without polling anything.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int pollMs = 10) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    Idle(pollMs);
  }
  return true;
}

void Choose(QComboBox* combo, const QString& text) {
  if (!combo) Fail("connection list missing");
  int index = combo->findText(text);
  if (index < 0) {
    combo->addItem(text);
    index = combo->findText(text);
  }
  combo->setCurrentIndex(index);
}

void Click(TemplateDialog& window, int id) {
  auto* button = window.ItemAs<QAbstractButton>(id);
  if (!button || !button->isEnabled()) Fail("button " + std::to_string(id) + " not available");
  button->click();
}

// Fires every `periodMs` and keeps the largest lateness: how long the event loop was busy.
class LoopDelayProbe {
 public:
  explicit LoopDelayProbe(int periodMs) : m_periodMs(periodMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(periodMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      const double late = static_cast<double>(m_clock.nsecsElapsed()) / 1e6 - m_periodMs;
      if (late > m_maxMs) {
        m_maxMs = late;
        m_maxAtS = static_cast<double>(m_since.nsecsElapsed()) / 1e9;
      }
      if (late > 50) ++m_over50;
      if (late > 20 && std::getenv("VESK_BENCH_DEBUG"))
        std::fprintf(stderr, "late %.1f ms at %.3f s\n", late, static_cast<double>(m_since.nsecsElapsed()) / 1e9);
      m_clock.restart();
    });
  }
  void Start() {
    m_clock.start();
    m_since.start();
    m_timer.start();
  }
  void Stop() { m_timer.stop(); }
  double MaxMs() const { return m_maxMs; }
  // When the largest delay ended, seconds after the start; how many delays passed 50 ms.
  double MaxAtSeconds() const { return m_maxAtS; }
  long Over50() const { return m_over50; }

 private:
  int m_periodMs;
  QTimer m_timer;
  QElapsedTimer m_clock;
  QElapsedTimer m_since;
  double m_maxMs = 0;
  double m_maxAtS = 0;
  long m_over50 = 0;
};

// First paint of the main window: the moment the user sees the tool.
class FirstPaintProbe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_seen && event->type() == QEvent::Paint) {
      m_seen = true;
      Report("first_paint_us", std::to_string(MonotonicUs()));
      Report("first_paint_cpu_s", CpuSeconds());
    }
    return QObject::eventFilter(watched, event);
  }
  bool Seen() const { return m_seen; }

 private:
  bool m_seen = false;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--port")
      o.port = QString::fromUtf8(value);
    else if (key == "--sim-pid")
      o.simPid = static_cast<pid_t>(std::atol(value));
    else if (key == "--events")
      o.events = std::atol(value);
    else if (key == "--cpu-seconds")
      o.cpuSeconds = std::atof(value);
    else
      Fail("unknown option " + key);
  }
  if (o.port.isEmpty() || o.simPid <= 0) Fail("usage: --port COMn --sim-pid PID --events N --cpu-seconds S");
  return o;
}

QString Status(CveskConfigDlg& dlg) { return dlg.ItemAs<QLabel>(IDC_STATUS)->text(); }

void Run(CveskConfigDlg& dlg, const Options& o) {
  const int spanMs = static_cast<int>(o.cpuSeconds * 1000);
  Choose(dlg.ItemAs<QComboBox>(IDC_COM_PORT), o.port);
  Choose(dlg.ItemAs<QComboBox>(IDC_COM_BAUD), QStringLiteral("115200"));
  Choose(dlg.ItemAs<QComboBox>(IDC_COM_PARITY), QStringLiteral("нет"));
  Choose(dlg.ItemAs<QComboBox>(IDC_COM_DATA_BITS), QStringLiteral("8"));
  Choose(dlg.ItemAs<QComboBox>(IDC_COM_STOP_BITS), QStringLiteral("1"));

  // A read, which then holds the port with its keep-alive.
  Click(dlg, IDC_READ);
  if (!WaitFor(
          [&] {
            return Status(dlg) == QStringLiteral("чтение параметров завершено") && dlg.Item(IDC_READ)->isEnabled();
          },
          20000))
    Fail("read did not finish: " + Status(dlg).toStdString());
  Report("rss_after_read_kb", static_cast<double>(PeakRssKb()));
  double cpu = CpuSeconds();
  Idle(spanMs);
  Report("cpu_keepalive_s", CpuSeconds() - cpu);

  // Monitoring a line without events.
  Click(dlg, IDC_MONITOR);
  veskMonitor& monitor = *dlg.m_monitor;
  QAbstractItemModel* list = monitor.ItemAs<QTableView>(IDC_EVENT_LIST)->model();
  const auto text = [list](int row, int column) { return list->data(list->index(row, column)).toString(); };
  Click(monitor, IDC_MONITOR_START);
  if (!WaitFor([&] { return Status(dlg) == QStringLiteral("мониторинг"); }, 20000)) Fail("monitoring did not start");
  cpu = CpuSeconds();
  Idle(spanMs);
  Report("cpu_monitor_idle_s", CpuSeconds() - cpu);

  // The burst: rows as fast as the line brings them.
  long rows = list->rowCount();
  QElapsedTimer sinceStart;
  double lastRowSeconds = 0;
  QObject::connect(list, &QAbstractItemModel::rowsInserted, [&] {
    rows = list->rowCount();
    lastRowSeconds = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
  });
  LoopDelayProbe probe(10);
  const double burstCpu = CpuSeconds();
  const double burstUiCpu = ThreadCpuSeconds();
  sinceStart.start();
  probe.Start();
  ::kill(o.simPid, SIGUSR1);
  // Until every event is a row, or no row came for five seconds after the line went quiet.
  const double lineSeconds = static_cast<double>(o.events) * 60.0 / 115200.0;
  WaitFor(
      [&] {
        const double now = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
        return rows >= o.events || (now > lineSeconds && now - lastRowSeconds > 5.0);
      },
      static_cast<int>(lineSeconds * 1000) * 4 + 60000, 50);
  probe.Stop();
  Report("burst_cpu_s", CpuSeconds() - burstCpu);
  Report("burst_ui_cpu_s", ThreadCpuSeconds() - burstUiCpu);
  // The last row's other columns follow its insertion.
  WaitFor(
      [&] {
        const int n = list->rowCount();
        return n == 0 || !text(n - 1, 2).isEmpty();
      },
      5000);
  Click(monitor, IDC_MONITOR_STOP);

  long outOfOrder = 0;
  const int count = list->rowCount();
  for (int i = 0; i < count; ++i) {
    const bool start = i % 2 == 0;
    if (text(i, 1) != (start ? QStringLiteral("Start") : QStringLiteral("Error")) ||
        text(i, 2) != (start ? START_TEXT : ERROR_TEXT))
      ++outOfOrder;
  }
  Report("rows", static_cast<double>(count));
  Report("rows_out_of_order", static_cast<double>(outOfOrder));
  Report("rows_seconds", lastRowSeconds);
  Report("max_loop_delay_ms", probe.MaxMs());
  Report("max_loop_delay_at_s", probe.MaxAtSeconds());
  Report("loop_delays_over_50ms", static_cast<double>(probe.Over50()));
  Report("rss_after_rows_kb", static_cast<double>(PeakRssKb()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Report("app_ready_us", std::to_string(MonotonicUs()));
  const Options options = ParseOptions(argc, argv);
  CveskConfigDlg dlg;
  Report("window_built_us", std::to_string(MonotonicUs()));
  dlg.m_exitProcess = [](int code) { std::_Exit(code); };
  FirstPaintProbe paint;
  dlg.installEventFilter(&paint);
  dlg.show();
  QTimer::singleShot(0, [&] {
    if (!WaitFor([&] { return paint.Seen(); }, 20000)) Fail("the main window was never painted");
    Run(dlg, options);
    Report("done", "1");
    std::_Exit(0);
  });
  return application.exec();
}
