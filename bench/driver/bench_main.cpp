// vesk_bench: runs the benchmarks against real vesksim and veskctl processes on
// pseudo-terminals, prints one Markdown table and writes one JSON file.
// Usage: vesk_bench [--quick] [--json FILE] [--only SECTION,...]
//   sections: operations, monitor, desktop, modems, receiver, map, remote
// Exit status 0 whether or not the figures meet their goals; 1 when a benchmark did not work.
#include <stdlib.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "bench_context.h"

namespace {

// An environment variable, when set (even to an empty string), overrides the path compiled into
// the driver, e.g. VESK_BENCH_VESKSIM picks another vesksim.
std::string ProgramPath(const char* compiled, const char* environment) {
  if (const char* given = std::getenv(environment)) return given;
  return compiled;
}

// Local wall-clock time with its UTC offset, for the JSON record of the run.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", std::localtime(&now));
  return text;
}

// The one-minute load average, or -1 when getloadavg cannot report it.
double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  BenchContext context;
  std::string jsonPath = "bench.json";
  std::set<std::string> only;
  // Exit status 2 on any unknown argument or an option missing its value; --only takes a comma
  // list, so "monitor,map" selects two sections.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      context.quick = true;
    } else if (arg == "--json" && i + 1 < argc) {
      jsonPath = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      std::istringstream list(argv[++i]);
      std::string section;
      while (std::getline(list, section, ',')) only.insert(section);
    } else {
      std::cerr << "usage: vesk_bench [--quick] [--json FILE] [--only "
                   "operations,monitor,desktop,modems,receiver,map,remote]\n";
      return 2;
    }
  }
  context.vesksim = ProgramPath(VESKSIM_PATH, "VESK_BENCH_VESKSIM");
  context.veskctl = ProgramPath(VESKCTL_PATH, "VESK_BENCH_VESKCTL");
  context.guiHarness = ProgramPath(VESK_GUI_BENCH_PATH, "VESK_BENCH_GUI");
  context.receiverBench = ProgramPath(RECEIVER_BENCH_PATH, "VESK_BENCH_RECEIVER");
  context.mapBench = ProgramPath(VESK_MAP_BENCH_PATH, "VESK_BENCH_MAP");

  // The run's own $XDG_CONFIG_HOME: COM names, state files and stored choices of this run only.
  char folder[] = "/tmp/vesk-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so folder then holds the real path; it is exported as
  // XDG_CONFIG_HOME, and ChildProcess passes this environment to every program it starts.
  if (!::mkdtemp(folder)) {
    std::cerr << "vesk_bench: mkdtemp: " << std::strerror(errno) << "\n";
    return 1;
  }
  context.folder = folder;
  ::setenv("XDG_CONFIG_HOME", folder, 1);

  const auto started = BenchClock::now();
  // No --only means every section; the sections always run in this fixed order, whatever order
  // --only lists them in.
  auto wanted = [&](const char* section) { return only.empty() || only.count(section) > 0; };
  if (wanted("operations")) RunOperationBench(context);
  if (wanted("monitor")) RunMonitorBench(context);
  if (wanted("desktop")) RunDesktopBench(context);
  if (wanted("modems")) RunModemsBench(context);
  if (wanted("receiver")) RunReceiverBench(context);
  if (wanted("map")) RunMapBench(context);
  if (wanted("remote")) RunRemoteBench(context);
  const double seconds = std::chrono::duration<double>(BenchClock::now() - started).count();

  // The folder is removed before the report is printed; a failure to remove it is ignored.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  utsname host{};
  ::uname(&host);
  // These facts head the JSON file; BenchReport::Json adds the figures beside them.
  const nlohmann::json run = {
      {"mode", context.quick ? "quick" : "full"}, {"date", Now()},
      {"host", std::string(host.nodename)},       {"cores", std::thread::hardware_concurrency()},
      {"loadAverageAtEnd", LoadAverage()},        {"seconds", seconds}};
  std::cout << context.report.Markdown();
  std::cout << "\n"
            << (context.quick ? "Quick run" : "Full run") << " in " << Fixed(seconds, 0) << " s on "
            << std::thread::hardware_concurrency() << " cores, load average " << Fixed(LoadAverage(), 2)
            << " at the end.\n";
  std::ofstream out(jsonPath);
  out << context.report.Json(run).dump(2) << "\n";
  // Checked after the write, so a failed open and a failed write both give exit 1; the Markdown
  // table is already printed by then.
  if (!out) {
    std::cerr << "vesk_bench: cannot write " << jsonPath << "\n";
    return 1;
  }
  std::cerr << "bench: JSON in " << jsonPath << "\n";
  // Missed goals alone still exit 0; only a figure marked broken gives 1, after the JSON has been
  // written.
  if (context.report.AnyBroken()) {
    std::cerr << "vesk_bench: a benchmark did not work (see \"failed\" or \"not measured\" above)\n";
    return 1;
  }
  return 0;
}
