// veskctl through a serial device server: the same operations over rfc2217:// through a real
// ser2net on loopback against the modem's pty directly, in one run, as a ratio; and the monitor
// at a saturated line through ser2net.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_context.h"
#include "monitor_burst.h"
#include "ser2net_process.h"

namespace {

constexpr int REMOTE_OPS_COM = 33;
constexpr int REMOTE_MONITOR_COM = 34;
constexpr int ROUTERS = 255;
constexpr double GOAL_RATIO = 1.05;

// The pty vesksim announced on its first line ("COM33 /dev/pts/7").
std::string SimDevice(SimProcess& sim) {
  const std::string& out = sim.Process().Out();
  const size_t space = out.find(' ');
  const size_t end = out.find('\n');
  return space == std::string::npos || end == std::string::npos ? std::string()
                                                                : out.substr(space + 1, end - space - 1);
}

// ser2net in front of the pty (the tests' own server, rfc2217:// and tcp://), its files in a
// folder of its own; null, with the reason, when it does not listen.
std::unique_ptr<Ser2netProcess> StartServer(const BenchContext& context, const std::string& device,
                                            const std::string& tag, std::string* error) {
  const std::string folder = context.folder + "/ser2net-" + tag;
  std::filesystem::create_directories(folder);
  auto server = std::make_unique<Ser2netProcess>(folder, device);
  if (server->Started()) return server;
  *error += server->Report();
  return nullptr;
}

// The bound for ser2net's close of the device after its client has gone.
constexpr int DEVICE_CLOSE_BOUND_MS = 10000;

struct RemoteCase {
  const char* name;
  bool quick;
  std::vector<std::string> (*args)(int run);
};

const RemoteCase CASES[] = {
    {"read", true, [](int) { return std::vector<std::string>{"read"}; }},
    {"write (PAN ID, save)", false,
     [](int run) {
       char panId[8];
       std::snprintf(panId, sizeof panId, "%04x", 0x2a00 + run + 1);
       return std::vector<std::string>{"write", "--pan-id", panId};
     }},
    {"table (255 routers)", false, [](int) { return std::vector<std::string>{"table"}; }},
};

// Seconds of one veskctl run on `port`, or the failure.
bool RunOnce(const BenchContext& context, const std::string& port, const std::vector<std::string>& tail,
             double* seconds, std::string* failure) {
  std::vector<std::string> args{context.veskctl, "-p",          port, "-b",          "115200", "--parity",
                                "none",          "--data-bits", "8",  "--stop-bits", "1"};
  args.insert(args.end(), tail.begin(), tail.end());
  ChildProcess ctl;
  if (!ctl.Start(args) || !ctl.Wait(120000)) {
    *failure = "did not run or end: " + ctl.Error();
    return false;
  }
  if (ctl.ExitCode() != 0) {
    *failure = port + ": exit " + std::to_string(ctl.ExitCode()) + ": " + ctl.Err();
    return false;
  }
  *seconds = ctl.Seconds();
  return true;
}

void MeasureOperations(BenchContext& context, int runs) {
  std::string error;
  SimProcess sim;
  std::unique_ptr<Ser2netProcess> server;
  if (WriteSimState(context.folder + "/com" + std::to_string(REMOTE_OPS_COM) + ".json", ROUTERS, 128, &error) &&
      sim.Start(context, REMOTE_OPS_COM, {"--line-rate"}))
    server = StartServer(context, SimDevice(sim), "ops", &error);
  const bool started = server != nullptr;
  for (const RemoteCase& op : CASES) {
    if (context.quick && !op.quick) continue;
    Figure figure;
    figure.section = "remote";
    figure.name = std::string(op.name) + " over rfc2217:// / pty";
    figure.unit = "x pty";
    figure.goal = "<= " + Fixed(GOAL_RATIO, 2);
    if (!started) {
      figure.met = false;
      figure.broken = true;
      figure.detail = "failed: " + error + sim.Error();
      context.report.Add(figure);
      continue;
    }
    context.Note("remote: " + std::string(op.name));
    // Taken in turn, pty then server, so that a change of the machine's load falls on both.
    std::vector<double> direct, remote;
    std::string failure;
    for (int run = 0; run < runs && failure.empty(); ++run) {
      double seconds = 0;
      if (!RunOnce(context, sim.ComName(), op.args(2 * run), &seconds, &failure)) break;
      direct.push_back(seconds);
      if (!RunOnce(context, server->Rfc2217Name(), op.args(2 * run + 1), &seconds, &failure)) break;
      remote.push_back(seconds);
      // ser2net closes the device (putting its termios back) a moment after its client has
      // gone: the next direct run starts after that, not in the middle of it.
      if (!server->WaitUntilTheDeviceIsClosed(DEVICE_CLOSE_BOUND_MS)) failure = "ser2net kept the device open";
    }
    if (!failure.empty() || direct.empty() || remote.empty()) {
      figure.met = false;
      figure.broken = true;
      figure.detail = "failed: " + failure;
      context.report.Add(figure);
      continue;
    }
    const double pty = Median(direct);
    const double through = Median(remote);
    figure.value = through / pty;
    figure.met = through <= GOAL_RATIO * pty;
    figure.detail = Fixed(through * 1000) + " ms through ser2net, " + Fixed(pty * 1000) + " ms on the pty; median of " +
                    std::to_string(remote.size()) + " each, 115200 baud";
    figure.data = {{"ptySeconds", direct}, {"remoteSeconds", remote}, {"ratio", through / pty}};
    context.report.Add(figure);
  }
}

void MeasureMonitor(BenchContext& context) {
  const long events = context.quick ? 2000 : 100000;
  const std::string who = "veskctl monitor through ser2net (rfc2217://)";
  context.Note("remote: " + who + ", " + std::to_string(events) + " events");
  BurstResult result;
  SimProcess sim;
  std::unique_ptr<Ser2netProcess> server;
  if (sim.Start(context, REMOTE_MONITOR_COM, BurstSimOptions(events)))
    server = StartServer(context, SimDevice(sim), "monitor", &result.failure);
  if (server == nullptr) {
    result.failure = sim.Error() + result.failure;
    AddBurstFigures(context, who, events, result);
    return;
  }
  RunMonitorBurst(context, sim, server->Rfc2217Name(), who, events);
}

}  // namespace

void RunRemoteBench(BenchContext& context) {
  MeasureOperations(context, context.quick ? 1 : 3);
  MeasureMonitor(context);
}
