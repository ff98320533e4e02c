#pragma once
#include <optional>
#include <string>
#include <vector>

#include "bench_context.h"

// A burst of events at the line rate, as vesksim reports its end on stdout:
// "burst: N events sent, M bytes discarded unread".
struct BurstReport {
  long sent = 0;
  long discardedBytes = 0;
};

struct BurstResult {
  std::optional<BurstReport> sim;  // nothing: the modem did not report the burst's end
  long received = 0;               // lines or rows
  long outOfOrder = 0;             // rows not where the turn of the two events puts them
  double seconds = 0;              // from the start of the burst to the last line or row
  std::string failure;
};

// vesksim options of a burst of `events` events: start:16 and error:8 in turn, at the line rate.
std::vector<std::string> BurstSimOptions(long events);
// Time the 115200 baud line takes for `events` event frames of six bytes.
double BurstLineSeconds(long events);
std::optional<BurstReport> ParseBurstReport(const std::string& simOut);
// veskctl monitor on `port` (vesksim's own pty, or a server in front of it) through one burst of
// `events` events of `sim`: its figures under `who`, or why it could not be measured.
void RunMonitorBurst(BenchContext& context, SimProcess& sim, const std::string& port, const std::string& who,
                     long events);
// The figures of one burst: events lost (goal 0) and the time against the line time.
void AddBurstFigures(BenchContext& context, const std::string& who, long events, const BurstResult& result);
