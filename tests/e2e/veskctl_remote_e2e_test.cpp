// veskctl on a modem behind a real serial device server: ser2net in front of the virtual
// modem's pseudo-terminal, reached as rfc2217://127.0.0.1:PORT and tcp://127.0.0.1:PORT. Every
// command runs over both; the line rate set over RFC 2217 is read back from the
// pseudo-terminal; a frame holding 0xFF, 0x11 and 0x13 passes intact; a server that goes away
// is a device that has gone; names that are refused, do not resolve or are malformed fail
// with their own codes. Real processes, real time.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ser2net_process.h"
#include "veskctl_e2e_fixture.h"

namespace {

using json = nlohmann::json;

const std::string DEVICE_GONE = "устройство отключено от COM порта";
// Far below the waits a lost server would otherwise run into (a loaded machine is slow).
constexpr int64_t ENDED_WITHIN_MS = 30000;

enum class Scheme { Rfc2217, Tcp };

class RemoteE2eTest : public VeskE2eTest {
 protected:
  void StartServer(std::vector<std::string> simArgs = {}) {
    StartSim(std::move(simArgs));
    m_server = std::make_unique<Ser2netProcess>(m_folder.Path(), m_sim->Device());
    ASSERT_TRUE(m_server->Started()) << m_server->Report();
  }
  std::string Name(Scheme scheme) const {
    return scheme == Scheme::Rfc2217 ? m_server->Rfc2217Name() : m_server->TcpName();
  }
  ProgramResult CtlOn(const std::string& port, std::vector<std::string> args) {
    args.insert(args.begin(), {"-p", port});
    return Ctl(args);
  }
  std::unique_ptr<RunningProgram> StartCtlOn(const std::string& port, std::vector<std::string> args) {
    args.insert(args.begin(), {"-p", port});
    return StartCtl(args);
  }
  // The output rate of the pseudo-terminal as the system holds it (B9600, B115200, ...).
  speed_t PtyRate() {
    const int fd = open(m_sim->Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    termios t{};
    const speed_t rate = tcgetattr(fd, &t) == 0 ? cfgetospeed(&t) : 0;
    close(fd);
    return rate;
  }
  bool WaitUntilTheModemHasTheRequest() {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(HUNG_PROGRAM_BOUND_MS);
    while (RequestsSeen() == 0) {
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Ends ser2net under a running veskctl and waits for veskctl, which must end with exit 1
  // within ENDED_WITHIN_MS of the server.
  ProgramResult KillServerAndFinish(RunningProgram& ctl) {
    const auto lost = std::chrono::steady_clock::now();
    m_server->Kill();
    ProgramResult r = ctl.Finish(HUNG_PROGRAM_BOUND_MS);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lost).count();
    RecordProperty("ms_from_server_killed_to_end", std::to_string(ms));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_LT(ms, ENDED_WITHIN_MS);
    return r;
  }

  std::unique_ptr<Ser2netProcess> m_server;
};

struct CommandCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> args;
  std::string lastLine;  // the last status text; empty: not looked at
};

const CommandCase COMMANDS[] = {
    {"Read", {}, {"read"}, "чтение параметров завершено"},
    {"Write", {}, {"write", "--channels", "1-4"}, "запись параметров завершена"},
    {"Backup", {}, {"backup", "modem.json"}, ""},
    {"Probe", {}, {"probe"}, ""},
    {"NetState", {}, {"net-state"}, "чтение параметров завершено"},
    {"Table", {"--routers", "3"}, {"table"}, "чтение параметров завершено"},
    {"TableClear", {"--routers", "3"}, {"table-clear"}, "таблица очищена"},
    {"Exclude", {"--routers", "3"}, {"exclude", "200000002"}, "указание исключить модем обработано, модем исключен"},
    {"BridgeOn",
     {"--routers", "3"},
     {"bridge-on", "100000001", "200000001"},
     "команда выполнена успешно, режим моста включен"},
    {"BridgeOff", {}, {"bridge-off", "100000001"}, "команда выполнена успешно, режим моста выключен"},
    {"NetStart", {}, {"net-start"}, "команда выполнена успешно"},
    {"Monitor", {"--event-every-ms", "100", "--event", "start:16"}, {"monitor", "--count", "2"}, "мониторинг"},
};

class RemoteCommandE2eTest : public RemoteE2eTest,
                             public ::testing::WithParamInterface<std::tuple<Scheme, CommandCase>> {};

TEST_P(RemoteCommandE2eTest, RunsAsOnALocalPort) {
  const auto& [scheme, c] = GetParam();
  StartServer(c.simArgs);
  std::vector<std::string> args = c.args;
  if (args[0] == "backup") args[1] = m_folder.Path() + "/modem.json";
  const auto r = CtlOn(Name(scheme), args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  if (args[0] != "probe") {
    EXPECT_EQ(lines.front(), "Порт " + Name(scheme) + " открыт") << r.err;
  }
  if (!c.lastLine.empty()) {
    EXPECT_EQ(lines.back(), c.lastLine) << r.err;
  }
  if (args[0] == "monitor") {
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
  }
  if (args[0] == "write") {
    EXPECT_EQ(StateFile()["channelMask"], 15 << 11) << StateFile();
  }
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, RemoteCommandE2eTest,
                         ::testing::Combine(::testing::Values(Scheme::Rfc2217, Scheme::Tcp),
                                            ::testing::ValuesIn(COMMANDS)),
                         [](const auto& paramInfo) {
                           return std::string(std::get<0>(paramInfo.param) == Scheme::Rfc2217 ? "Rfc2217" : "Tcp") +
                                  std::get<1>(paramInfo.param).name;
                         });

class RemoteSchemeE2eTest : public RemoteE2eTest, public ::testing::WithParamInterface<Scheme> {};

// PAN IDs whose frames hold 0xFF next to the flow-control codes 0x13 and 0x11, both ways: the
// set request carries them to the modem, the read's answer brings them back.
TEST_P(RemoteSchemeE2eTest, FramesHoldingFFAnd11And13PassIntact) {
  StartServer();
  for (const std::string panId : {"ff13", "11ff", "ffff"}) {
    const auto w = CtlOn(Name(GetParam()), {"write", "--pan-id", panId});
    ASSERT_EQ(w.exitCode, 0) << w.err;
    EXPECT_EQ(StateFile()["panId"], panId);
    const auto r = CtlOn(Name(GetParam()), {"read", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["panId"], panId) << r.out;
  }
}

TEST_P(RemoteSchemeE2eTest, ServerKilledDuringTheMonitorIsADeviceThatHasGone) {
  StartServer();
  auto ctl = StartCtlOn(Name(GetParam()), {"monitor"});
  ASSERT_TRUE(ctl->WaitForErrLine("мониторинг")) << ctl->Finish(0).err;
  const ProgramResult r = KillServerAndFinish(*ctl);
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines.back(), DEVICE_GONE) << r.err;
}

TEST_P(RemoteSchemeE2eTest, ServerKilledDuringAReadIsADeviceThatHasGone) {
  StartServer({"--silent", "0x0A"});
  auto ctl = StartCtlOn(Name(GetParam()), {"--json", "read"});
  ASSERT_TRUE(ctl->WaitForErrLine("чтение серийного номера")) << ctl->Finish(0).err;
  ASSERT_TRUE(WaitUntilTheModemHasTheRequest()) << m_sim->Log();
  const ProgramResult r = KillServerAndFinish(*ctl);
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  EXPECT_EQ(lines[lines.size() - 2], "ошибка чтения: нет ответа на команду чтения серийного номера") << r.err;
  EXPECT_EQ(lines.back(), DEVICE_GONE) << r.err;
  EXPECT_EQ(r.err.find("таймаут ожидания ответа"), std::string::npos) << r.err;
  const auto objects = ContractObjects(r.out);
  ASSERT_EQ(objects.size(), 1u) << r.out;
  EXPECT_EQ(objects[0]["error"]["code"], "device_gone");
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, RemoteSchemeE2eTest, ::testing::Values(Scheme::Rfc2217, Scheme::Tcp),
                         [](const auto& paramInfo) { return paramInfo.param == Scheme::Rfc2217 ? "Rfc2217" : "Tcp"; });

// Over RFC 2217 the remote port takes this PC's rate while the port is open.
TEST_F(RemoteE2eTest, TheRemoteLineRateFollowsRfc2217) {
  StartServer();
  ASSERT_EQ(PtyRate(), static_cast<speed_t>(B115200));
  auto ctl = StartCtlOn(Name(Scheme::Rfc2217), {"-b", "9600", "monitor"});
  ASSERT_TRUE(ctl->WaitForErrLine("мониторинг")) << ctl->Finish(0).err;
  EXPECT_EQ(PtyRate(), static_cast<speed_t>(B9600));
  ctl->Signal(SIGINT);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  EXPECT_EQ(r.exitCode, 130) << r.err;
}

// After an RFC 2217 session at 9600 has closed, a raw TCP session on the same ser2net device
// finds the server's 115200: the closing session puts back the settings the port had when it
// opened. (It once put back 9600: the four current values were asked in the same write as the
// new ones, and ser2net answers such a query with the value set after it, so the values "found"
// were this PC's. ser2net itself puts back the termios it found when it closes the device, a
// moment after the client has gone; a session starting in that moment saw the 9600, or was
// closed by the server at once. So each session starts once ser2net has closed the device.)
TEST_F(RemoteE2eTest, ARawSessionAfterAnRfc2217OneFindsTheServersRate) {
  StartServer();
  for (const auto& [scheme, expected] : {std::pair{Scheme::Rfc2217, static_cast<speed_t>(B9600)},
                                         std::pair{Scheme::Tcp, static_cast<speed_t>(B115200)}}) {
    ASSERT_TRUE(m_server->WaitUntilTheDeviceIsClosed(HUNG_PROGRAM_BOUND_MS));
    auto ctl = StartCtlOn(Name(scheme), {"-b", "9600", "monitor"});
    ASSERT_TRUE(ctl->WaitForErrLine("мониторинг")) << ctl->Finish(0).err;
    EXPECT_EQ(PtyRate(), expected) << Name(scheme);
    ctl->Signal(SIGINT);
    const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
    EXPECT_EQ(r.exitCode, 130) << r.err;
  }
}

TEST_F(RemoteE2eTest, RefusedUnresolvableAndMalformedNames) {
  StartServer();
  struct Case {
    std::string port;
    int exitCode;
    std::string code;
    std::string hintStart;  // the start of the error's hint
    std::string hintEnd;
  };
  const std::string refused = "tcp://127.0.0.1:" + std::to_string(FreeLoopbackPort());
  const Case cases[] = {
      {refused, 3, "port_open_failed", refused + ": Connection refused",
       " (запущен ли сервер последовательных портов и слушает ли он этот порт? нет ли между ними межсетевого экрана?)"},
      {"rfc2217://no-such-host.invalid:2217", 3, "port_open_failed",
       "rfc2217://no-such-host.invalid:2217: ", " (проверьте имя сервера или укажите его адрес)"},
      {"rfc2217://" + m_server->TcpName().substr(6), 3, "port_open_failed",
       "rfc2217://" + m_server->TcpName().substr(6) +
           ": the server does not answer the COM-PORT-OPTION (RFC 2217) negotiation",
       " (tcp://ХОСТ:ПОРТ открывает его как простой поток с настройками линии самого сервера)"},
      {"rfc2217://127.0.0.1", 2, "invalid_value", "", ""},
      {"tcp://[::1]:0", 2, "invalid_value", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const auto r = CtlOn(c.port, {"--json", "read"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const auto objects = ContractObjects(r.out);
    ASSERT_EQ(objects.size(), 1u) << r.out;
    EXPECT_EQ(objects[0]["error"]["code"], c.code);
    if (c.hintStart.empty()) continue;
    const std::string hint = objects[0]["error"]["hint"];
    EXPECT_EQ(hint.substr(0, c.hintStart.size()), c.hintStart) << hint;
    ASSERT_GE(hint.size(), c.hintEnd.size());
    EXPECT_EQ(hint.substr(hint.size() - c.hintEnd.size()), c.hintEnd) << hint;
  }
  EXPECT_EQ(RequestsSeen(), 0u);  // nothing reached the modem
}

}  // namespace
