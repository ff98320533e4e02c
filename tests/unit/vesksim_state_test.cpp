// The virtual modem's state file and its command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "protocol/frame.h"
#include "sim_options.h"
#include "sim_state.h"

namespace {

std::string TempFolder() {
  const char* base = std::getenv("VESK_TEST_TMP");
  std::string folder = std::string(base ? base : "/tmp") + "/vesksim_state_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(SimStateTest, JsonRoundTripKeepsEveryValue) {
  SimState state = DefaultSimState(true, 12);
  state.network.blackList = {0xabcd, 0x0001};
  state.uart = {16, 2, 4, 2, 255};
  EXPECT_EQ(SimStateFromJson(SimStateToJson(state)), state);
  const SimState router = DefaultSimState(false, 0);
  EXPECT_EQ(SimStateFromJson(SimStateToJson(router)), router);
  EXPECT_FALSE(router.coordinator);
  EXPECT_TRUE(router.routers.empty());
}

TEST(SimStateTest, MalformedFilesAreRefusedWithTheReason) {
  const std::string good = SimStateToJson(DefaultSimState(true, 1));
  struct Case {
    std::string from, to, reason;
  };
  const Case cases[] = {
      {"\"panId\": \"1a2b\"", "\"panId\": \"xyz\"", "panId must be four hex digits"},
      {"\"mode\": \"coordinator\"", "\"mode\": \"hub\"", "mode must be"},
      {"\"serialNumber\": \"100000001\"", "\"serialNumber\": \"1000000012\"", "more than nine"},
      {"\"macAddress\": \"00:1b:c5:0c:60:00:00:01\"", "\"macAddress\": \"00:1b\"", "macAddress is not 8 hex bytes"},
      {"\"hardwareVersion\": 18", "\"hardwareVersion\": 300", "hardwareVersion must be a number 0..255"},
  };
  for (const auto& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      SimStateFromJson(text);
      ADD_FAILURE() << "accepted " << c.to;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SimStateFromJson("{"), std::runtime_error);
  EXPECT_THROW(SimStateFromJson("{}"), std::runtime_error);
}

TEST(SimStateTest, SaveReplacesTheFileAtomicallyAndLoadReadsItBack) {
  const std::string path = TempFolder() + "/com1.json";
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadSimState(path).has_value());
  SimState state = DefaultSimState(true, 3);
  std::string error;
  ASSERT_TRUE(SaveSimState(path, state, &error)) << error;
  state.panId = 0x4321;
  ASSERT_TRUE(SaveSimState(path, state, &error)) << error;
  EXPECT_EQ(LoadSimState(path), state);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
  EXPECT_FALSE(SaveSimState("/nonexistent-folder/com1.json", state, &error));
  EXPECT_NE(error.find("/nonexistent-folder/"), std::string::npos);
}

TEST(SimOptionsTest, ValueParsers) {
  EXPECT_EQ(ParseByteValue("138"), 138);
  EXPECT_EQ(ParseByteValue("0x8A"), 0x8A);
  for (const char* bad : {"", "256", "-1", "0x", "12a", "+3"})
    EXPECT_THROW(ParseByteValue(bad), std::invalid_argument) << bad;
  EXPECT_EQ(ParseSimEvent("start:16"), (SimEvent{EVENT_DEVICE_START, 16}));
  EXPECT_EQ(ParseSimEvent("error:0x40"), (SimEvent{EVENT_DEVICE_ERROR, 64}));
  EXPECT_THROW(ParseSimEvent("stop:1"), std::invalid_argument);
  EXPECT_THROW(ParseSimEvent("start"), std::invalid_argument);
  const auto before = ParseEventBefore("0x0A:error:8");
  EXPECT_EQ(before.first, 0x0A);
  EXPECT_EQ(before.second, (SimEvent{EVENT_DEVICE_ERROR, 8}));
}

TEST(SimOptionsTest, CommandLine) {
  const char* argv[] = {"vesksim", "--com",           "7",        "--mode",           "router",      "--routers",
                        "25",      "--silent",        "0x09",     "--silent",         "10",          "--delay-ms",
                        "50",      "--event",         "start:16", "--event-every-ms", "200",         "--leave-result",
                        "1,8",     "--bridge-result", "128",      "--save-fails",     "--line-rate", "--event-burst",
                        "100000"};
  SimOptions o;
  EXPECT_FALSE(ParseSimOptions(static_cast<int>(std::size(argv)), argv, o).has_value());
  EXPECT_EQ(o.comNumber, 7);
  EXPECT_EQ(o.coordinator, false);
  EXPECT_EQ(o.routerCount, 25);
  EXPECT_EQ(o.faults.silentCodes, (std::set<uint8_t>{0x09, 0x0A}));
  EXPECT_EQ(o.faults.delayMs, 50);
  EXPECT_EQ(o.faults.eventEveryMs, 200);
  ASSERT_EQ(o.faults.periodicEvents.size(), 1u);
  EXPECT_EQ(o.faults.leaveFirst, 1);
  EXPECT_EQ(o.faults.leaveSecond, 8);
  EXPECT_EQ(o.faults.bridgeResult, 128);
  EXPECT_TRUE(o.faults.saveFails);
  EXPECT_TRUE(o.faults.lineRate);
  EXPECT_EQ(o.faults.burstCount, 100000);

  const char* bad[][3] = {{"vesksim", "--com", "0"},
                          {"vesksim", "--mode", "hub"},
                          {"vesksim", "--silent", "300"},
                          {"vesksim", "--event-burst", "0"}};
  for (auto& args : bad) {
    SimOptions ignored;
    EXPECT_EQ(ParseSimOptions(3, args, ignored), 2) << args[1] << " " << args[2];
  }
}

}  // namespace
