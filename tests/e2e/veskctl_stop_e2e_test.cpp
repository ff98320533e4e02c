// veskctl stopped by Ctrl-C (SIGINT), a request to terminate (SIGTERM), a hang-up (SIGHUP) or
// Ctrl-\ (SIGQUIT) while it waits for a modem that does not answer, and veskctl whose output
// pipe is closed by its reader: real processes, real time.
// Durations are only bounded far below the waits they replace (a loaded machine is slow).
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e_process.h"
#include "veskctl_e2e_fixture.h"

namespace {

// Far below the 100 s and 200 s waits of the table clear and the exclusion; a stopped veskctl
// ends within one read bound of the signal on an idle machine.
constexpr int64_t STOPPED_WITHIN_MS = 30000;

// The line settings the system keeps for a terminal between opens. Nothing when it cannot be
// opened (another program holds it exclusively).
std::optional<termios> SettingsOf(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios t{};
  const bool read = tcgetattr(fd, &t) == 0;
  close(fd);
  if (!read) return std::nullopt;
  return t;
}

// Settings that veskctl never uses: a line it has closed again has them back.
bool SetDistinctSettings(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  bool done = tcgetattr(fd, &t) == 0;
  cfsetispeed(&t, B2400);
  cfsetospeed(&t, B2400);
  t.c_cflag |= PARENB | PARODD;
  done = done && tcsetattr(fd, TCSANOW, &t) == 0;
  close(fd);
  return done;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct StopCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> ctlArgs;
  std::string waitingLine;  // on stderr once the command waits
  std::string lastLine;     // the command's failure text
  int signal;
  int exitCode;
};

class VeskStopE2eTest : public VeskE2eTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(VeskStopE2eTest, SignalEndsTheWaitAndRestoresTheLine) {
  const StopCase& c = GetParam();
  StartSim(c.simArgs);
  ASSERT_TRUE(SetDistinctSettings(m_sim->Device()));
  const std::optional<termios> before = SettingsOf(m_sim->Device());
  ASSERT_TRUE(before);

  auto ctl = StartCtl(c.ctlArgs);
  ASSERT_TRUE(ctl->WaitForErrLine(c.waitingLine)) << ctl->Finish(0).err;
  ctl->Signal(c.signal);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  // The report first: a long log is cut in the middle.
  EXPECT_EQ(r.exitCode, c.exitCode) << ctl->SignalReport() << "stderr at the end:\n" << r.err;
  EXPECT_LT(ctl->MsFromSignalToEnd(), STOPPED_WITHIN_MS);
  const auto lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), c.lastLine) << r.err;
  EXPECT_EQ(r.err.find("таймаут ожидания ответа"), std::string::npos) << r.err;

  // The port is free again (no exclusive flag left) with the settings it had before.
  const std::optional<termios> after = SettingsOf(m_sim->Device());
  ASSERT_TRUE(after);
  EXPECT_TRUE(SameSettings(*before, *after));
}

const std::string READ_SERIAL = "чтение серийного номера";
const std::string READ_SERIAL_FAILED = "ошибка чтения: нет ответа на команду чтения серийного номера";
const std::string CLEAR = "выдача команды INFO TABLE CLEAR";
const std::string CLEAR_FAILED = "ошибка чтения: нет ответа на команду INFO TABLE CLEAR";
// The exclusion is stopped in its second wait (190 s: the coordinator accepted and never
// reports the end), not in the first one: its 10 s leave a test process on a loaded machine
// too little time to send the signal while the command still waits.
const std::vector<std::string> ACCEPTS_ONLY = {"--leave-result", "1"};
const std::string ACCEPTED = "указание исключить модем принято";
const std::string ACCEPTED_FAILED = "ошибка чтения: нет ответа(2) на команду LEAVE NET";

INSTANTIATE_TEST_SUITE_P(
    Commands, VeskStopE2eTest,
    ::testing::Values(
        StopCase{"ReadInterrupted", {"--silent", "0x0A"}, {"read"}, READ_SERIAL, READ_SERIAL_FAILED, SIGINT, 130},
        StopCase{"ReadTerminated", {"--silent", "0x0A"}, {"read"}, READ_SERIAL, READ_SERIAL_FAILED, SIGTERM, 143},
        StopCase{"TableClearInterrupted", {"--silent", "0x85"}, {"table-clear"}, CLEAR, CLEAR_FAILED, SIGINT, 130},
        StopCase{"TableClearTerminated", {"--silent", "0x85"}, {"table-clear"}, CLEAR, CLEAR_FAILED, SIGTERM, 143},
        StopCase{"ExcludeInterrupted", ACCEPTS_ONLY, {"exclude", "200000002"}, ACCEPTED, ACCEPTED_FAILED, SIGINT, 130},
        StopCase{"ExcludeTerminated", ACCEPTS_ONLY, {"exclude", "200000002"}, ACCEPTED, ACCEPTED_FAILED, SIGTERM, 143},
        StopCase{"MonitorInterrupted", {}, {"monitor"}, "мониторинг", "операция прервана", SIGINT, 130},
        StopCase{"MonitorTerminated", {}, {"monitor"}, "мониторинг", "операция прервана", SIGTERM, 143},
        // The terminal closed or the ssh session dropped, and Ctrl-\: ended like a request to terminate.
        StopCase{"ReadHungUp", {"--silent", "0x0A"}, {"read"}, READ_SERIAL, READ_SERIAL_FAILED, SIGHUP, 129},
        StopCase{"ReadQuit", {"--silent", "0x0A"}, {"read"}, READ_SERIAL, READ_SERIAL_FAILED, SIGQUIT, 131},
        StopCase{"MonitorHungUp", {}, {"monitor"}, "мониторинг", "операция прервана", SIGHUP, 129},
        StopCase{"MonitorQuit", {}, {"monitor"}, "мониторинг", "операция прервана", SIGQUIT, 131}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(VeskE2eTest, StoppedCommandReportsItInJson) {
  StartSim({"--silent", "0x85"});
  auto ctl = StartCtl({"--json", "table-clear"});
  ASSERT_TRUE(ctl->WaitForErrLine(CLEAR)) << ctl->Finish(0).err;
  ctl->Signal(SIGINT);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  EXPECT_EQ(r.exitCode, 130) << r.err;
  const auto objects = ContractObjects(r.out);
  ASSERT_EQ(objects.size(), 1u) << r.out;
  EXPECT_EQ(objects[0]["ok"], false);
  EXPECT_EQ(objects[0]["error"],
            nlohmann::json::parse(R"({"code": "stopped", "text": ")" + CLEAR_FAILED + R"(", "exit": 130})"));
}

// stdout a pipe whose reader goes away (veskctl read | true, veskctl monitor | head -1): the
// failed write ends veskctl with 1, not with the pipe signal, and the line is restored. The
// pipe is a FIFO the test holds open for reading until veskctl runs, then closes.
struct ClosedPipeCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> ctlArgs;
  std::string runningLine;  // on stderr once veskctl runs, well before its first output
};

class VeskClosedPipeE2eTest : public VeskE2eTest, public ::testing::WithParamInterface<ClosedPipeCase> {};

TEST_P(VeskClosedPipeE2eTest, FailedOutputEndsWithOneAndRestoresTheLine) {
  const ClosedPipeCase& c = GetParam();
  StartSim(c.simArgs);
  ASSERT_TRUE(SetDistinctSettings(m_sim->Device()));
  const std::optional<termios> before = SettingsOf(m_sim->Device());
  ASSERT_TRUE(before);
  const std::string fifo = m_folder.Path() + "/stdout";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // veskctl's open of the FIFO finds a reader
  ASSERT_GE(reader, 0);

  auto ctl = std::make_unique<RunningProgram>(
      VESKCTL_PATH, c.ctlArgs, std::vector<std::string>{"XDG_CONFIG_HOME=" + m_folder.Path(), DEFAULT_PORT}, fifo);
  const bool running = ctl->WaitForErrLine(c.runningLine);
  close(reader);
  ASSERT_TRUE(running) << ctl->Finish(0).err;
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const auto lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ошибка записи результата в стандартный вывод: Broken pipe") << r.err;
  const std::optional<termios> after = SettingsOf(m_sim->Device());
  ASSERT_TRUE(after);
  EXPECT_TRUE(SameSettings(*before, *after));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, VeskClosedPipeE2eTest,
    ::testing::Values(
        // Each answer comes 300 ms late: the read writes its result seconds after it started.
        ClosedPipeCase{"Read", {"--delay-ms", "300"}, {"read"}, READ_SERIAL},
        ClosedPipeCase{"Monitor", {"--event-every-ms", "100", "--event", "start:16"}, {"monitor"}, "мониторинг"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
