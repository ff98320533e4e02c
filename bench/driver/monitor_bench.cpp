// veskctl monitor on a saturated line: vesksim sends a burst of events back to back at
// 115200 baud; every event must become a line, in order.
#include <signal.h>

#include <sstream>

#include "bench_context.h"
#include "monitor_burst.h"

namespace {

constexpr int MONITOR_COM = 32;

}  // namespace

// Simulator options for a burst of the given number of start and error events, sent at line rate;
// the burst is set off later by SIGUSR1.
std::vector<std::string> BurstSimOptions(long events) {
  return {"--line-rate", "--event-burst", std::to_string(events), "--event", "start:16", "--event", "error:8"};
}

// events × 6 × 10 / 115200 seconds: 2000 events give 1.04 s, 100000 give 52.08 s.
double BurstLineSeconds(long events) { return static_cast<double>(events) * 6 * 10 / 115200.0; }

std::optional<BurstReport> ParseBurstReport(const std::string& simOut) {
  // The report is the number sent, two words, then the bytes discarded; nothing until that line
  // appears or when the count does not parse.
  const size_t at = simOut.find("burst: ");
  if (at == std::string::npos) return std::nullopt;
  BurstReport r;
  std::istringstream in(simOut.substr(at + 7));
  std::string word;
  if (!(in >> r.sent)) return std::nullopt;
  in >> word >> word >> r.discardedBytes;
  return r;
}

void AddBurstFigures(BenchContext& context, const std::string& who, long events, const BurstResult& result) {
  const long sent = result.sim ? result.sim->sent : 0;
  Figure lost;
  lost.section = "monitor";
  lost.name = who + ": events lost of " + std::to_string(events);
  lost.unit = "events";
  lost.decimals = 0;
  lost.goal = "0";
  if (result.sim) {
    // Lost is sent minus received: 2000 sent and 1998 received give 2; the goal also needs all
    // events sent and none out of order.
    lost.value = static_cast<double>(sent - result.received);
    lost.met = sent == events && result.received == sent && result.outOfOrder == 0;
  } else {
    lost.met = false;
  }
  lost.detail = "sent " + std::to_string(sent) + ", received " + std::to_string(result.received) +
                (result.outOfOrder ? ", out of order " + std::to_string(result.outOfOrder) : "") +
                (result.sim ? ", " + std::to_string(result.sim->discardedBytes) + " B discarded unread at the modem"
                            : ", the modem did not report its burst") +
                (result.failure.empty() ? "" : "; " + result.failure);
  // Broken when the modem never reported or the run had a failure; lost events alone only miss the
  // goal.
  lost.broken = !result.sim || !result.failure.empty();
  lost.data = {{"sent", sent},
               {"received", result.received},
               {"outOfOrder", result.outOfOrder},
               {"discardedBytes", result.sim ? result.sim->discardedBytes : -1}};
  context.report.Add(lost);

  Figure time;
  time.section = "monitor";
  time.name = who + ": time for " + std::to_string(events) + " events";
  time.unit = "x line time";
  const double line = BurstLineSeconds(events);
  // Seconds over line time: 1.25 s for a 1.04 s line gives about 1.2.
  time.value = result.seconds / line;
  time.goal = "";  // no goal of its own: a lag shows as lost events
  time.detail = Fixed(result.seconds, 2) + " s; the line carries them in " + Fixed(line, 2) + " s";
  time.data = {{"seconds", result.seconds}, {"lineSeconds", line}};
  context.report.Add(time);
}

namespace {

// With `ctl` (veskctl monitor) listening: sets off the burst of `sim`, waits until the modem has
// sent all and veskctl has every line (it ends by itself at the count), or no line came for five
// seconds after the modem was done, then stops veskctl and fills `result` from both: lines,
// their time and their order (start and error events in turn, from a start).
void DriveMonitorBurst(SimProcess& sim, ChildProcess& ctl, double lineSeconds, BurstResult& result) {
  const auto start = BenchClock::now();
  // Timing starts just before SIGUSR1 sets off the burst.
  sim.Process().Signal(SIGUSR1);
  for (;;) {
    sim.Process().Pump(0);
    ctl.Pump(50);
    if (ctl.Ended()) break;
    const bool simDone = ParseBurstReport(sim.Process().Out()).has_value();
    // The loop ends when veskctl ends at its count, when the modem has reported and no line came
    // for 5 s, or after three line times plus 60 s.
    if (simDone && BenchClock::now() - ctl.LastOutLine() > std::chrono::seconds(5)) break;
    if (BenchClock::now() - start > std::chrono::duration<double>(lineSeconds * 3 + 60)) break;
  }
  sim.Process().PumpUntil([&] { return ParseBurstReport(sim.Process().Out()).has_value(); }, 10000);
  // Taken before SIGINT so the stop itself does not count in the burst's time.
  const auto lastLine = ctl.LastOutLine();
  ctl.Signal(SIGINT);
  ctl.Wait(5000);
  result.sim = ParseBurstReport(sim.Process().Out());
  result.received = static_cast<long>(ctl.OutLines());
  result.seconds = std::chrono::duration<double>(lastLine - start).count();
  std::istringstream lines(ctl.Out());
  std::string text;
  long index = 0;
  while (std::getline(lines, text)) {
    // Even lines must contain Start and odd lines Error; the lines "Start, Error, Error" count one
    // out of order.
    const bool startExpected = index++ % 2 == 0;
    if (text.find(startExpected ? "Start" : "Error") == std::string::npos) ++result.outOfOrder;
  }
}

}  // namespace

// Takes the port apart from the simulator, so veskctl may reach it by another name; the who text
// prefixes the figure names.
void RunMonitorBurst(BenchContext& context, SimProcess& sim, const std::string& port, const std::string& who,
                     long events) {
  BurstResult result;
  const double line = BurstLineSeconds(events);
  ChildProcess ctl;
  // --seconds gives veskctl its own limit: 2000 events give 1.04 × 3 + 30, printed as "33".
  const std::vector<std::string> args{context.veskctl,
                                      "-p",
                                      port,
                                      "-b",
                                      "115200",
                                      "--parity",
                                      "none",
                                      "--data-bits",
                                      "8",
                                      "--stop-bits",
                                      "1",
                                      "monitor",
                                      "--count",
                                      std::to_string(events),
                                      "--seconds",
                                      Fixed(line * 3 + 30, 0)};
  // Ready once veskctl's stderr shows its monitoring marker within 10 s; otherwise the figures are
  // added with the failure.
  if (!ctl.Start(args) || !ctl.PumpUntil([&] { return ctl.Err().find("мониторинг") != std::string::npos; }, 10000)) {
    result.failure = "veskctl monitor did not start: " + ctl.Err();
    AddBurstFigures(context, who, events, result);
    return;
  }
  DriveMonitorBurst(sim, ctl, line, result);
  AddBurstFigures(context, who, events, result);
}

void RunMonitorBench(BenchContext& context) {
  const long events = context.quick ? 2000 : 100000;
  context.Note("veskctl monitor, " + std::to_string(events) + " events");
  BurstResult result;
  SimProcess sim;
  // A simulator that does not start still yields the two burst figures, marked broken.
  if (!sim.Start(context, MONITOR_COM, BurstSimOptions(events))) {
    result.failure = sim.Error();
    AddBurstFigures(context, "veskctl monitor", events, result);
    return;
  }
  RunMonitorBurst(context, sim, sim.ComName(), "veskctl monitor", events);
  sim.Process().Stop();
}
