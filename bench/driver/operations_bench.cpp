// Each veskctl operation against its floor: the frames it exchanged with vesksim --line-rate,
// clocked at the line rate both ways, plus the pauses and the modem's own waits.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench_context.h"
#include "wire_floor.h"

namespace {

// The simulated port's number, passed to sim.Start; it also names the state file, com31.json in
// the context folder.
constexpr int OPS_COM = 31;
// Routers written into the simulated table: "table" reads all of them, and bridge-on uses the
// serial of the last one.
constexpr int ROUTERS = 255;
// A run may exceed its floor by 2 % plus 5 ms per command: a floor of 0.5 s with 4 commands allows
// 1.02 × 0.5 + 4 × 0.005 = 0.53 s, shown as the goal "<= 1.060".
constexpr double ALLOWANCE_FACTOR = 1.02;
constexpr double ALLOWANCE_PER_COMMAND_S = 0.005;
// Serial given to bridge-on alongside the last router's serial.
constexpr const char* COORDINATOR_SERIAL = "100000001";

// sequence becomes FloorRules.pauseAfterEachCommand; quickAt9600 keeps the case in a quick run at
// 9600 baud; args builds the command tail for each run.
struct OperationCase {
  const char* name;
  bool sequence;  // pauses 100 ms after each command
  bool quickAt9600;
  std::function<std::vector<std::string>(const std::string& baud, int run)> args;
};

// Serial number of router n (1-based) of vesksim's generated table.
std::string RouterSerial(int n) {
  // "2%08d" writes '2' and then n zero-padded to eight digits: n = 1 gives "200000001" and n = 255
  // gives "200000255", ten characters with the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "2%08d", n);
  return text;
}

// Built once and run in this order at each baud, because later cases depend on the table the
// earlier ones leave.
const std::vector<OperationCase>& Cases() {
  static const std::vector<OperationCase> cases = {
      {"read", true, true, [](const std::string&, int) { return std::vector<std::string>{"read"}; }},
      {"write (all groups, save)", true, false,
       [](const std::string& baud, int run) {
         // Every group gets a value the modem does not hold yet, so every group is written.
         char panId[8];
         // Run 0 writes PAN ID 1a01, channels 1-15 and timeout 20; run 1 writes 1a02, 1-14 and 21,
         // so each run differs from what the previous run saved.
         std::snprintf(panId, sizeof panId, "%04x", 0x1a00 + run + 1);
         return std::vector<std::string>{"write",
                                         "--pan-id",
                                         panId,
                                         "--channels",
                                         "1-" + std::to_string(15 - run),
                                         "--uart-baud",
                                         baud,
                                         "--uart-parity",
                                         "none",
                                         "--uart-stop-bits",
                                         "1",
                                         "--uart-data-bits",
                                         "8",
                                         "--uart-timeout",
                                         std::to_string(20 + run)};
       }},
      {"net-state", true, false, [](const std::string&, int) { return std::vector<std::string>{"net-state"}; }},
      {"table (255 routers)", false, false, [](const std::string&, int) { return std::vector<std::string>{"table"}; }},
      {"exclude", false, false,
       [](const std::string&, int run) {
         // Run 0 excludes 200000001 and run 1 excludes 200000002, so no run repeats an exclusion
         // already made.
         return std::vector<std::string>{"exclude", RouterSerial(run + 1)};
       }},
      {"bridge-on", false, false,
       [](const std::string&, int) {
         return std::vector<std::string>{"bridge-on", COORDINATOR_SERIAL, RouterSerial(ROUTERS)};
       }},
      {"net-start", false, false, [](const std::string&, int) { return std::vector<std::string>{"net-start"}; }},
      // Last: it empties the table the others use.
      {"table-clear", false, false, [](const std::string&, int) { return std::vector<std::string>{"table-clear"}; }},
  };
  return cases;
}

// One run: wall time, CPU time and the floor of its own trace; Ratio is 0 when the floor is 0, so
// such a sample sorts first.
struct Sample {
  double seconds = 0;
  double cpuSeconds = 0;
  Floor floor;
  double Ratio() const { return floor.seconds > 0 ? seconds / floor.seconds : 0; }
};

// Last non-empty line, ignoring trailing newlines: "a\nb\n\n" gives "b"; text that is empty or
// only newlines gives "".
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// One vesksim serves every case at this baud, so cases share its state and run in the order of
// Cases().
void MeasureAtBaud(BenchContext& context, uint32_t baud, int runs) {
  const std::string baudText = std::to_string(baud);
  // Baud code stored in the state file: 8 for 9600, 128 for any other rate.
  const uint8_t baudCode = baud == 9600 ? 8 : 128;
  const std::string statePath = context.folder + "/com" + std::to_string(OPS_COM) + ".json";
  std::string error;
  SimProcess sim;
  // If the state cannot be written or vesksim does not start, only a note is made and no figure is
  // reported for this baud.
  if (!WriteSimState(statePath, ROUTERS, baudCode, &error) ||
      !sim.Start(context, OPS_COM, {"--line-rate", "--leave-delay-ms", "300"})) {
    context.Note("operations at " + baudText + ": " + error + sim.Error());
    return;
  }
  // 10 bits per character: one byte takes 10 / 115200 ≈ 86.8 µs.
  const LineFormat line{baud, 10};
  for (const OperationCase& op : Cases()) {
    // A quick run at 9600 keeps only cases marked quickAt9600, which here is read alone.
    if (context.quick && baud == 9600 && !op.quickAt9600) continue;
    const std::string name = std::string(op.name) + ", " + baudText + " baud";
    context.Note(name);
    FloorRules rules;
    rules.pauseAfterEachCommand = op.sequence;
    rules.modemWaitSeconds = VesksimModemWait;
    std::vector<Sample> samples;
    std::string failure;
    for (int run = 0; run < runs && failure.empty(); ++run) {
      std::vector<std::string> args{context.veskctl, "-p",          sim.ComName(), "-b",          baudText, "--parity",
                                    "none",          "--data-bits", "8",           "--stop-bits", "1",      "--trace"};
      const auto tail = op.args(baudText, run);
      args.insert(args.end(), tail.begin(), tail.end());
      ChildProcess ctl;
      if (!ctl.Start(args) || !ctl.Wait(120000)) {
        failure = "did not run or end: " + ctl.Error();
        break;
      }
      if (ctl.ExitCode() != 0) {
        failure = "exit " + std::to_string(ctl.ExitCode()) + ": " + LastLine(ctl.Err());
        break;
      }
      // The floor is computed per run, because each run's arguments, and so its frames, can
      // differ.
      samples.push_back({ctl.Seconds(), ctl.CpuSeconds(), ComputeFloor(ParseTrace(ctl.Err()), line, rules)});
    }
    Figure figure;
    figure.section = "operations";
    figure.name = name;
    figure.unit = "x floor";
    // A failure in any run discards the samples already taken and marks the figure broken.
    if (!failure.empty() || samples.empty()) {
      figure.met = false;
      figure.goal = "<= 1.02 x floor + 5 ms per command";
      figure.detail = "failed: " + failure;
      figure.broken = true;
      context.report.Add(figure);
      continue;
    }
    // Sorting by ratio and taking index (n - 1) / 2 picks the middle of 3 samples, the only one of
    // 1, and the lower of 2; the whole sample is kept, so the detail fits the value.
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.Ratio() < b.Ratio(); });
    const Sample& s = samples[(samples.size() - 1) / 2];
    const double allowed = ALLOWANCE_FACTOR * s.floor.seconds + ALLOWANCE_PER_COMMAND_S * s.floor.commands;
    figure.value = s.Ratio();
    // The goal is given as a ratio to the floor so it reads against figure.value, while met
    // compares seconds.
    figure.goal = "<= " + Fixed(allowed / s.floor.seconds, 3);
    figure.met = s.seconds <= allowed;
    figure.detail = Fixed(s.seconds * 1000) + " ms; floor " + Fixed(s.floor.seconds * 1000) + " ms = wire " +
                    Fixed(s.floor.wireSeconds * 1000) + " ms (" + std::to_string(s.floor.bytesSent) + " B out, " +
                    std::to_string(s.floor.bytesReceived) + " B in)" +
                    (s.floor.pauseSeconds > 0 ? " + pauses " + Fixed(s.floor.pauseSeconds * 1000, 0) + " ms" : "") +
                    (s.floor.modemSeconds > 0 ? " + modem " + Fixed(s.floor.modemSeconds * 1000) + " ms" : "") + "; " +
                    std::to_string(s.floor.commands) + " commands; veskctl used " + Fixed(s.cpuSeconds * 1000) +
                    " ms CPU";
    if (samples.size() > 1) figure.detail += "; median of " + std::to_string(samples.size());
    // Every run's figures go into data, not only the median.
    nlohmann::json runsJson = nlohmann::json::array();
    for (const Sample& r : samples)
      runsJson.push_back({{"seconds", r.seconds}, {"cpuSeconds", r.cpuSeconds}, {"ratio", r.Ratio()}});
    figure.data = {{"baud", baud},
                   {"measuredSeconds", s.seconds},
                   {"cpuSeconds", s.cpuSeconds},
                   {"floorSeconds", s.floor.seconds},
                   {"wireSeconds", s.floor.wireSeconds},
                   {"pauseSeconds", s.floor.pauseSeconds},
                   {"modemSeconds", s.floor.modemSeconds},
                   {"commands", s.floor.commands},
                   {"replies", s.floor.replies},
                   {"bytesSent", s.floor.bytesSent},
                   {"bytesReceived", s.floor.bytesReceived},
                   {"allowedSeconds", allowed},
                   {"runs", runsJson}};
    context.report.Add(figure);
  }
  sim.Process().Stop();
}

// What any veskctl run costs before it touches a port: start, parsing, exit.
void MeasureProcessStart(BenchContext& context, int runs) {
  // If any run fails to start, end or exit 0, no figure is reported.
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    ChildProcess ctl;
    if (!ctl.Start({context.veskctl, "--version"}) || !ctl.Wait(30000) || ctl.ExitCode() != 0) return;
    seconds.push_back(ctl.Seconds());
  }
  Figure f;
  f.section = "operations";
  f.name = "veskctl start and exit (--version), for reference";
  f.value = Median(seconds) * 1000;
  f.unit = "ms";
  f.decimals = 1;
  f.detail = "median of " + std::to_string(runs) + " runs; the fixed cost inside every figure above";
  f.data = {{"seconds", seconds}};
  context.report.Add(f);
}

}  // namespace

// Process start is measured first, then 115200 and 9600 baud in turn; a quick run makes 1 run per
// case instead of 3.
void RunOperationBench(BenchContext& context) {
  const int runs = context.quick ? 1 : 3;
  MeasureProcessStart(context, context.quick ? 3 : 11);
  for (uint32_t baud : {115200u, 9600u}) MeasureAtBaud(context, baud, runs);
}
