#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "child_process.h"

// What every part of the benchmark shares: the programs, the folder of this run (its
// $XDG_CONFIG_HOME, where vesksim links its COM names), the mode and the report.
struct BenchContext {
  std::string vesksim;
  std::string veskctl;
  std::string guiHarness;     // empty: not built
  std::string receiverBench;  // empty: not built
  std::string mapBench;       // empty: not built
  std::string folder;
  bool quick = false;
  BenchReport report;

  // A progress line on stderr.
  void Note(const std::string& text) const;
};

// A vesksim of the benchmark, on COM<n> of the run's COM-name map.
class SimProcess {
 public:
  // Starts `vesksim --com N --state FOLDER/comN.json extra...` and waits for its port line.
  bool Start(const BenchContext& context, int comNumber, const std::vector<std::string>& extra);
  ChildProcess& Process() { return m_process; }
  std::string ComName() const { return "COM" + std::to_string(m_com); }
  const std::string& Error() const { return m_error; }

 private:
  ChildProcess m_process;
  int m_com = 0;
  std::string m_error;
};

// Writes the state file of a coordinator with `routers` routers whose interface listens at
// the baud code `baudCode` (128 = 115200, 8 = 9600).
bool WriteSimState(const std::string& path, int routers, uint8_t baudCode, std::string* error);

// The median of the values (the middle one, the lower of the two middle ones).
double Median(std::vector<double> values);
// "%.1f" of a number.
std::string Fixed(double value, int decimals = 1);

void RunOperationBench(BenchContext& context);
void RunMonitorBench(BenchContext& context);
void RunDesktopBench(BenchContext& context);
void RunModemsBench(BenchContext& context);
void RunReceiverBench(BenchContext& context);
void RunMapBench(BenchContext& context);
// veskctl over rfc2217:// through ser2net against the pty directly, and the monitor through it.
void RunRemoteBench(BenchContext& context);
