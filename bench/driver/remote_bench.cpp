// veskctl through a serial device server: the same operations over rfc2217:// through a real
// ser2net on loopback against the modem's pty directly, in one run, as a ratio; and the monitor
// at a saturated line through ser2net.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench_context.h"
#include "monitor_burst.h"

namespace {

constexpr int REMOTE_OPS_COM = 33;
constexpr int REMOTE_MONITOR_COM = 34;
constexpr int ROUTERS = 255;
constexpr double GOAL_RATIO = 1.05;

// A loopback TCP port nothing listens on at the moment of the call.
uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool Listening(uint16_t port) {
  std::ifstream in("/proc/net/tcp");
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted && state == "0A") return true;  // TCP_LISTEN
  }
  return false;
}

// The pty vesksim announced on its first line ("COM33 /dev/pts/7").
std::string SimDevice(SimProcess& sim) {
  const std::string& out = sim.Process().Out();
  const size_t space = out.find(' ');
  const size_t end = out.find('\n');
  return space == std::string::npos || end == std::string::npos ? std::string()
                                                                : out.substr(space + 1, end - space - 1);
}

// ser2net in front of one pty with an RFC 2217 accepter on a free loopback port.
class Ser2net {
 public:
  bool Start(const BenchContext& context, const std::string& device, const std::string& tag) {
    m_port = FreeLoopbackPort();
    const std::string config = context.folder + "/ser2net-" + tag + ".yaml";
    std::ofstream(config) << "connection: &bench-" << tag << "\n"
                          << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_port << "\n"
                          << "  connector: serialdev," << device << ",115200n81,local\n";
    if (!m_process.Start({SER2NET_PATH, "-n", "-c", config, "-P", context.folder + "/ser2net-" + tag + ".pid"})) {
      m_error = m_process.Error();
      return false;
    }
    if (!m_process.PumpUntil([&] { return Listening(m_port); }, 10000)) {
      m_error = "ser2net (" + std::string(SER2NET_PATH) + ") does not listen: " + m_process.Err();
      m_process.Stop();
      return false;
    }
    return true;
  }
  std::string Name() const { return "rfc2217://127.0.0.1:" + std::to_string(m_port); }
  const std::string& Error() const { return m_error; }
  ~Ser2net() { m_process.Stop(); }

 private:
  ChildProcess m_process;
  uint16_t m_port = 0;
  std::string m_error;
};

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
  Ser2net server;
  const bool started =
      WriteSimState(context.folder + "/com" + std::to_string(REMOTE_OPS_COM) + ".json", ROUTERS, 128, &error) &&
      sim.Start(context, REMOTE_OPS_COM, {"--line-rate"}) && server.Start(context, SimDevice(sim), "ops");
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
      figure.detail = "failed: " + error + sim.Error() + server.Error();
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
      if (!RunOnce(context, server.Name(), op.args(2 * run + 1), &seconds, &failure)) break;
      remote.push_back(seconds);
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
  Ser2net server;
  if (!sim.Start(context, REMOTE_MONITOR_COM, BurstSimOptions(events)) ||
      !server.Start(context, SimDevice(sim), "monitor")) {
    result.failure = sim.Error() + server.Error();
    AddBurstFigures(context, who, events, result);
    return;
  }
  RunMonitorBurst(context, sim, server.Name(), who, events);
}

}  // namespace

void RunRemoteBench(BenchContext& context) {
  MeasureOperations(context, context.quick ? 1 : 3);
  MeasureMonitor(context);
}
