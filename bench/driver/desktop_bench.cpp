// The desktop tool: its start, its memory, its cost while it holds a port or monitors an idle
// line, and its monitor window on a saturated line. The GUI harness (the tool's own windows,
// driven through their buttons) does the work and reports "key value" lines.
#include <cstdlib>
#include <map>
#include <sstream>

#include "bench_context.h"
#include "monitor_burst.h"

namespace {

constexpr int DESKTOP_COM = 41;
constexpr double START_GOAL_S = 0.3;
constexpr double RSS_GOAL_MB = 60;
// The monitor window's rows are compact records behind a view.
constexpr double RSS_ROWS_GOAL_MB = 40;
constexpr double CPU_GOAL_PERCENT = 0.5;
constexpr double LOOP_DELAY_GOAL_MS = 50;

// Each line is "key value", split at the first space: "rows 100000" gives rows mapped to "100000";
// lines with no space are skipped and a repeated key keeps its last value.
std::map<std::string, std::string> ParseReport(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) values[line.substr(0, space)] = line.substr(space + 1);
  }
  return values;
}

std::optional<double> Number(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  // Text that is not a number reads as 0.
  return std::strtod(it->second.c_str(), nullptr);
}

// Milliseconds from the start of the process to a moment the harness reported.
std::string Since(const std::map<std::string, std::string>& values, const std::string& key, const ChildProcess& gui) {
  const auto at = Number(values, key);
  if (!at) return "?";
  // The harness reports microseconds on the same monotonic scale as MonotonicUs, so the difference
  // to the process start, divided by 1000, is milliseconds.
  return Fixed((*at - static_cast<double>(MonotonicUs(gui.Started()))) / 1000, 0) + " ms";
}

std::string Platform() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  // QT_QPA_PLATFORM when set and non-empty, else xcb when DISPLAY is set, else default; the
  // session-bus note is then appended.
  std::string platform = qpa && *qpa ? qpa : (std::getenv("DISPLAY") ? "xcb" : "default");
  platform += std::getenv("DBUS_SESSION_BUS_ADDRESS") ? ", session bus running" : ", no session bus";
  return platform;
}

void AddFigure(BenchContext& context, const std::string& name, std::optional<double> value, const std::string& unit,
               int decimals, double goal, const std::string& detail, const std::string& failure) {
  Figure f;
  f.section = "desktop";
  f.name = name;
  f.value = value;
  f.unit = unit;
  f.decimals = decimals;
  // Goal 0.3 with 3 decimals and unit s reads "<= 0.300 s"; met needs a value at or below the
  // goal.
  f.goal = "<= " + Fixed(goal, decimals) + (unit.empty() ? "" : " " + unit);
  f.met = value && *value <= goal;
  f.detail = value ? detail : "not measured" + (failure.empty() ? "" : ": " + failure);
  // Any failure of the run marks every desktop figure broken, even one that has a value.
  f.broken = !value || !failure.empty();
  if (value) f.data = {{"value", *value}};
  context.report.Add(f);
}

}  // namespace

void RunDesktopBench(BenchContext& context) {
  // Quick mode shrinks the burst and the CPU spans the harness measures.
  const long events = context.quick ? 2000 : 100000;
  const double cpuSeconds = context.quick ? 3 : 60;
  context.Note("desktop tool (" + Platform() + "), CPU spans of " + Fixed(cpuSeconds, 0) + " s, " +
               std::to_string(events) + " events");
  std::string failure;
  std::map<std::string, std::string> values;
  BurstResult burst;
  double startSeconds = 0;
  SimProcess sim;
  ChildProcess gui;
  if (context.guiHarness.empty()) {
    failure = "the GUI harness was not built";
  } else if (!sim.Start(context, DESKTOP_COM, BurstSimOptions(events))) {
    failure = sim.Error();
  } else if (!gui.Start({context.guiHarness, "--port", sim.ComName(), "--sim-pid", std::to_string(sim.Process().Pid()),
                         "--events", std::to_string(events), "--cpu-seconds", Fixed(cpuSeconds, 1)})) {
    failure = gui.Error();
  } else {
    // Limit for the whole harness run: quick mode (3 s spans, 2000 events, line time 1.04 s) gives
    // (6 + 4.17 + 180) s, about 190 s; full mode about 508 s.
    const int limitMs = static_cast<int>((cpuSeconds * 2 + BurstLineSeconds(events) * 4 + 180) * 1000);
    // The harness prints "done " when its report is complete; it then gets 10 s more to exit.
    gui.PumpUntil([&] { return gui.Out().find("done ") != std::string::npos; }, limitMs);
    gui.Wait(10000);
    values = ParseReport(gui.Out());
    // The harness's own error line comes first; the exit code is reported only when no other
    // reason is known.
    if (values.count("error")) failure = values["error"];
    if (!gui.Ended())
      failure += " (the harness did not end)";
    else if (gui.ExitCode() != 0 && failure.empty())
      failure = "harness exit " + std::to_string(gui.ExitCode()) + ": " + gui.Err();
    // The simulator's burst line may come after the harness ends, so it is awaited up to 5 s
    // before both programs are stopped.
    sim.Process().PumpUntil([&] { return ParseBurstReport(sim.Process().Out()).has_value(); }, 5000);
    burst.sim = ParseBurstReport(sim.Process().Out());
    if (const auto paint = Number(values, "first_paint_us"))
      startSeconds = (*paint - static_cast<double>(MonotonicUs(gui.Started()))) / 1e6;
  }
  gui.Stop();
  sim.Process().Stop();

  const auto paint = Number(values, "first_paint_us");
  AddFigure(context, "desktop tool: start to first paint", paint ? std::optional<double>(startSeconds) : std::nullopt,
            "s", 3, START_GOAL_S,
            "process start to first paint of the main window: Qt ready at " + Since(values, "app_ready_us", gui) +
                ", windows built at " + Since(values, "window_built_us", gui) + "; " +
                Fixed(Number(values, "first_paint_cpu_s").value_or(0) * 1000, 0) + " ms of CPU time in all; " +
                Platform(),
            failure);
  // VmHWM is reported in kB: 51200 kB gives 50.0 MB.
  const auto rssRead = Number(values, "rss_after_read_kb");
  AddFigure(context, "desktop tool: peak RSS after a read",
            rssRead ? std::optional<double>(*rssRead / 1024) : std::nullopt, "MB", 1, RSS_GOAL_MB,
            "VmHWM after \"Прочитать\" against vesksim", failure);
  for (const auto& [key, what] :
       {std::pair<std::string, std::string>{"cpu_keepalive_s", "holding the port with keep-alive"},
        {"cpu_monitor_idle_s", "monitoring an idle line"}}) {
    const auto cpu = Number(values, key);
    // CPU time over the span as a percent of one core: 0.15 s in a 60 s span gives 0.25.
    AddFigure(context, "desktop tool: CPU " + what, cpu ? std::optional<double>(*cpu / cpuSeconds * 100) : std::nullopt,
              "% of a core", 2, CPU_GOAL_PERCENT,
              cpu ? Fixed(*cpu * 1000, 1) + " ms of CPU time in " + Fixed(cpuSeconds, 0) + " s" : "", failure);
  }

  const auto rows = Number(values, "rows");
  // The harness's row count, order and time feed the same burst figures as veskctl monitor;
  // without rows those figures carry the failure.
  if (rows) {
    burst.received = static_cast<long>(*rows);
    burst.outOfOrder = static_cast<long>(Number(values, "rows_out_of_order").value_or(0));
    burst.seconds = Number(values, "rows_seconds").value_or(0);
  } else {
    burst.failure = failure.empty() ? "no rows reported" : failure;
  }
  AddBurstFigures(context, "monitor window", events, burst);
  const auto delay = Number(values, "max_loop_delay_ms");
  AddFigure(context, "monitor window: largest UI event-loop delay while rows arrive", delay, "ms", 1,
            LOOP_DELAY_GOAL_MS,
            "lateness of a 10 ms timer on the UI thread; the largest ended " +
                Fixed(Number(values, "max_loop_delay_at_s").value_or(0), 2) + " s into the burst, " +
                Fixed(Number(values, "loop_delays_over_50ms").value_or(0), 0) + " delays above 50 ms",
            failure);
  const auto rssRows = Number(values, "rss_after_rows_kb");
  AddFigure(context, "desktop tool: peak RSS after " + std::to_string(events) + " monitor rows",
            rssRows ? std::optional<double>(*rssRows / 1024) : std::nullopt, "MB", 1, RSS_ROWS_GOAL_MB,
            "VmHWM with every row in the monitor window", failure);
}
