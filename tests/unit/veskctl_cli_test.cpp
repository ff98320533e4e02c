// veskctl's command line: commands, connection options and refusals before any port opens.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_options.h"

namespace {

struct Parsed {
  ParseResult result;
  std::string out, err;
};

Parsed Parse(std::vector<const char*> args, const ConnectionDefaults& defaults = {}) {
  args.insert(args.begin(), "veskctl");
  std::ostringstream out, err;
  Parsed p{ParseCommandLine(static_cast<int>(args.size()), args.data(), defaults, out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(VeskctlCliTest, DefaultsAreTheStoredChoices) {
  ConnectionDefaults stored{"COM4", "9600", "even", "8", "2"};
  const auto p = Parse({"read"}, stored);
  ASSERT_TRUE(p.result.request);
  EXPECT_EQ(p.result.request->command, CtlCommand::Read);
  EXPECT_EQ(p.result.request->portName, L"COM4");
  EXPECT_EQ(p.result.request->line, (LineSettings{9600, PARITY_EVEN, 8, STOPBITS_TWO}));

  const auto q = Parse({"-p", "/dev/pts/7", "-b", "38400", "--stop-bits", "2", "net-state", "--json", "--quiet"});
  ASSERT_TRUE(q.result.request);
  EXPECT_EQ(q.result.request->portName, L"/dev/pts/7");
  EXPECT_EQ(q.result.request->line, (LineSettings{38400, PARITY_NONE, 8, STOPBITS_TWO}));
  EXPECT_TRUE(q.result.request->json);
  EXPECT_TRUE(q.result.request->quiet);
  EXPECT_FALSE(q.result.request->trace);
}

TEST(VeskctlCliTest, Commands) {
  struct Case {
    std::vector<const char*> args;
    CtlCommand command;
  };
  const Case cases[] = {
      {{"ports"}, CtlCommand::Ports},          {{"table"}, CtlCommand::Table},
      {{"table-clear"}, CtlCommand::TableClear}, {{"net-start"}, CtlCommand::NetStart},
      {{"exclude", "200000001"}, CtlCommand::Exclude},
      {{"bridge-on", "100000001", "200000001"}, CtlCommand::BridgeOn},
      {{"bridge-off", "100000001"}, CtlCommand::BridgeOff},
      {{"monitor", "--count", "2", "--seconds", "1.5"}, CtlCommand::Monitor},
      {{"write", "--pan-id", "1234"}, CtlCommand::Write},
  };
  for (const auto& c : cases) {
    const auto p = Parse(c.args);
    ASSERT_TRUE(p.result.request) << c.args[0] << p.err;
    EXPECT_EQ(p.result.request->command, c.command) << c.args[0];
  }
  const auto off = Parse({"bridge-off", "100000001"});
  EXPECT_EQ(off.result.request->serial2, L"100000001");
  const auto monitor = Parse({"monitor", "--count", "2", "--seconds", "1.5"});
  EXPECT_EQ(monitor.result.request->monitorCount, 2);
  EXPECT_EQ(monitor.result.request->monitorSeconds, 1.5);
}

TEST(VeskctlCliTest, WriteCollectsEveryValue) {
  const auto p = Parse({"write", "--pan-id", "0x00ab", "--channels", "1,3,5-8", "--uart-baud", "9600", "--uart-parity",
                        "odd", "--uart-stop-bits", "2", "--uart-data-bits", "8", "--uart-timeout", "100"});
  ASSERT_TRUE(p.result.request) << p.err;
  const WriteValues& v = p.result.request->write;
  EXPECT_EQ(v.panId, 0xab);
  EXPECT_EQ(v.channelMask, 0x7A800);
  EXPECT_EQ(v.baudCode, 8);
  EXPECT_EQ(v.parityCode, 4);
  EXPECT_EQ(v.stopBitsCode, 2);
  EXPECT_EQ(v.dataBitsCode, 1);
  EXPECT_EQ(v.timeoutMs, 100);
}

TEST(VeskctlCliTest, BadUsageAndInvalidValuesEndWithTwo) {
  struct Case {
    std::vector<const char*> args;
    std::string message;  // the start of what stderr says
  };
  const Case cases[] = {
      {{}, "A subcommand is required"},
      {{"fly"}, "A subcommand is required"},
      {{"write"}, "write: не указано ни одного значения для записи"},
      {{"write", "--pan-id", "12345"}, "значение panId некорректно"},
      {{"write", "--channels", "0"}, "ошибка в списке частотных диапазонов"},
      {{"write", "--uart-timeout", "256"}, "ошибка в значении таймаута порта"},
      {{"write", "--profile", "/nonexistent/profile.json"}, "--profile: не удаётся прочитать /nonexistent/profile.json"},
      {{"-b", "57600", "read"}, "--baud: 1200, 2400"},
      {{"--parity", "mark", "read"}, "--parity: none, even или odd"},
      {{"exclude", "12345678"}, "ошибка: некорректно указан серийный номер"},
      {{"bridge-on", "12345678", "200000001"}, "ошибка: некорректно указан SN1"},
      {{"bridge-on", "100000001", "2000000011"}, "ошибка: некорректно указан SN2"},
      {{"bridge-off", ""}, "ошибка: некорректно указан SN1"},
      {{"monitor", "--count", "0"}, "--count: Value 0 not in range"},
  };
  for (const auto& c : cases) {
    const auto p = Parse(c.args);
    EXPECT_FALSE(p.result.request) << c.message;
    EXPECT_EQ(p.result.exitCode, 2) << c.message;
    EXPECT_EQ(p.err.substr(0, c.message.size()), c.message) << p.err;
  }
}

TEST(VeskctlCliTest, HelpEndsWithZero) {
  const auto p = Parse({"--help"});
  EXPECT_FALSE(p.result.request);
  EXPECT_EQ(p.result.exitCode, 0);
  EXPECT_NE(p.out.find("bridge-on"), std::string::npos);
}

}  // namespace
