// The virtual modem killed while veskctl waits for it: its pseudo-terminal hangs up as a USB
// adapter pulled out does, and the command ends at once with its own failure text and a line
// that says the device went away. Real processes, real time; durations are only bounded far
// below the waits they replace (a loaded machine is slow).
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e_process.h"
#include "veskctl_e2e_fixture.h"

namespace {

// Far below the 100 s and 200 s waits of the table clear and the exclusion and the endless
// monitor; veskctl ends within one read bound of the loss on an idle machine.
constexpr int64_t ENDED_WITHIN_MS = 30000;

const std::string DEVICE_GONE = "устройство отключено от COM порта";

struct GoneCase {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> ctlArgs;
  std::string waitingLine;  // on stderr once the command waits
  std::string failureLine;  // the command's own failure text, before the device line
};

class DeviceGoneE2eTest : public VeskE2eTest {
 protected:
  // The status text comes before the request is written: the modem is killed only once the
  // request has reached it, so that the command is in its wait (a modem gone before the write
  // ends the command with the write's failure text instead).
  bool WaitUntilTheModemHasTheRequest() {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(HUNG_PROGRAM_BOUND_MS);
    while (RequestsSeen() == 0) {
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

class VeskDeviceGoneE2eTest : public DeviceGoneE2eTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(VeskDeviceGoneE2eTest, CommandEndsAtOnceAndSaysTheDeviceWentAway) {
  const GoneCase& c = GetParam();
  StartSim(c.simArgs);
  auto ctl = StartCtl(c.ctlArgs);
  ASSERT_TRUE(ctl->WaitForErrLine(c.waitingLine)) << ctl->Finish(0).err;
  if (!c.failureLine.empty()) {
    ASSERT_TRUE(WaitUntilTheModemHasTheRequest()) << m_sim->Log();
  }
  const auto lost = std::chrono::steady_clock::now();
  m_sim->Stop(SIGKILL);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lost).count();
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_LT(ms, ENDED_WITHIN_MS);
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 2u) << r.err;
  if (c.failureLine.empty()) {
    EXPECT_EQ(lines.back(), DEVICE_GONE) << r.err;
    EXPECT_NE(lines[lines.size() - 2], DEVICE_GONE) << r.err;
  } else {
    EXPECT_EQ(lines[lines.size() - 2], c.failureLine) << r.err;
    EXPECT_EQ(lines.back(), DEVICE_GONE) << r.err;
  }
  EXPECT_EQ(r.err.find("таймаут ожидания ответа"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, VeskDeviceGoneE2eTest,
                         ::testing::Values(GoneCase{"Read",
                                                    {"--silent", "0x0A"},
                                                    {"read"},
                                                    "чтение серийного номера",
                                                    "ошибка чтения: нет ответа на команду чтения серийного номера"},
                                           GoneCase{"TableClear",
                                                    {"--silent", "0x85"},
                                                    {"table-clear"},
                                                    "выдача команды INFO TABLE CLEAR",
                                                    "ошибка чтения: нет ответа на команду INFO TABLE CLEAR"},
                                           GoneCase{"Exclude",
                                                    {"--silent", "0x8A"},
                                                    {"exclude", "200000002"},
                                                    "выдача команды LEAVE NET",
                                                    "ошибка чтения: нет ответа(1) на команду LEAVE NET"},
                                           GoneCase{"Monitor", {}, {"monitor"}, "мониторинг", ""}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DeviceGoneE2eTest, DeviceGoneInJson) {
  StartSim({"--silent", "0x85"});
  auto ctl = StartCtl({"--json", "table-clear"});
  ASSERT_TRUE(ctl->WaitForErrLine("выдача команды INFO TABLE CLEAR")) << ctl->Finish(0).err;
  ASSERT_TRUE(WaitUntilTheModemHasTheRequest()) << m_sim->Log();
  m_sim->Stop(SIGKILL);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const auto objects = ContractObjects(r.out);
  ASSERT_EQ(objects.size(), 1u) << r.out;
  EXPECT_EQ(objects[0]["ok"], false);
  EXPECT_EQ(objects[0]["error"], nlohmann::json::parse(R"({"code": "device_gone", "text": "ошибка чтения: нет )"
                                                       R"(ответа на команду INFO TABLE CLEAR", "exit": 1, "hint": ")" +
                                                       DEVICE_GONE + R"("})"));
}

}  // namespace
