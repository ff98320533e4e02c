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

// The folder's name carries the process id, under VESK_TEST_TMP or /tmp. create_directories makes
// it if it is absent.
std::string TempFolder() {
  const char* base = std::getenv("VESK_TEST_TMP");
  std::string folder = std::string(base ? base : "/tmp") + "/vesksim_state_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(SimStateTest, JsonRoundTripKeepsEveryValue) {
  // The non-default black list and uart values also have to come back equal after the round trip.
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
  // Each case replaces one field's text in valid JSON and expects a runtime_error whose message
  // contains the reason.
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
    // If the original text is not found, the replacement would change nothing, so the case stops
    // here.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      SimStateFromJson(text);
      ADD_FAILURE() << "accepted " << c.to;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // An unterminated document and an empty object are both refused.
  EXPECT_THROW(SimStateFromJson("{"), std::runtime_error);
  EXPECT_THROW(SimStateFromJson("{}"), std::runtime_error);
}

TEST(SimStateTest, SaveReplacesTheFileAtomicallyAndLoadReadsItBack) {
  const std::string path = TempFolder() + "/com1.json";
  // The file is removed first, so the first load finds no file and returns nothing.
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadSimState(path).has_value());
  SimState state = DefaultSimState(true, 3);
  std::string error;
  ASSERT_TRUE(SaveSimState(path, state, &error)) << error;
  state.panId = 0x4321;
  // The second save replaces an existing file, and the load must return the later PAN id.
  ASSERT_TRUE(SaveSimState(path, state, &error)) << error;
  EXPECT_EQ(LoadSimState(path), state);
  // No file whose name contains ".tmp" may remain in the folder after the saves.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
  // A save into a missing folder fails, and its error text names the path.
  EXPECT_FALSE(SaveSimState("/nonexistent-folder/com1.json", state, &error));
  EXPECT_NE(error.find("/nonexistent-folder/"), std::string::npos);
}

TEST(SimOptionsTest, ValueParsers) {
  EXPECT_EQ(ParseByteValue("138"), 138);
  EXPECT_EQ(ParseByteValue("0x8A"), 0x8A);
  // A byte value is decimal or 0x hex within 0..255, with no sign and no empty or half-written
  // form.
  for (const char* bad : {"", "256", "-1", "0x", "12a", "+3"})
    EXPECT_THROW(ParseByteValue(bad), std::invalid_argument) << bad;
  // An event is written kind:value, and the value accepts the same forms as a byte.
  EXPECT_EQ(ParseSimEvent("start:16"), (SimEvent{EVENT_DEVICE_START, 16}));
  EXPECT_EQ(ParseSimEvent("error:0x40"), (SimEvent{EVENT_DEVICE_ERROR, 64}));
  EXPECT_THROW(ParseSimEvent("stop:1"), std::invalid_argument);
  EXPECT_THROW(ParseSimEvent("start"), std::invalid_argument);
  // A code before the event gives the command that the event precedes.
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
  // Repeated --silent values gather into one set. The decimal "10" becomes 0x0A.
  EXPECT_EQ(o.faults.silentCodes, (std::set<uint8_t>{0x09, 0x0A}));
  EXPECT_EQ(o.faults.delayMs, 50);
  EXPECT_EQ(o.faults.eventEveryMs, 200);
  ASSERT_EQ(o.faults.periodicEvents.size(), 1u);
  // "1,8" fills both leave results, first and second.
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
    // A refused value makes ParseSimOptions return 2. Success returns no value.
    EXPECT_EQ(ParseSimOptions(3, args, ignored), 2) << args[1] << " " << args[2];
  }
}

// Several virtual modems differ by the identity given on the command line; each value is
// written as `read` shows it and replaces the state file's.
TEST(SimOptionsTest, IdentityOptions) {
  const char* argv[] = {"vesksim",
                        "--serial",
                        "10000000A",
                        "--mac",
                        "00:1B:c5:0c:60:00:00:02",
                        "--software-version",
                        "2.0.255.1",
                        "--hardware-version",
                        "1f",
                        "--type-designation",
                        "3.12.0.907"};
  SimOptions o;
  EXPECT_FALSE(ParseSimOptions(static_cast<int>(std::size(argv)), argv, o).has_value());
  EXPECT_EQ(o.identity.serialNumber, "10000000A");
  // Hex digits in the MAC are accepted in either case.
  EXPECT_EQ(o.identity.mac, (std::array<uint8_t, 8>{0x00, 0x1b, 0xc5, 0x0c, 0x60, 0x00, 0x00, 0x02}));
  EXPECT_EQ(o.identity.softwareVersion, (std::array<uint8_t, 4>{2, 0, 255, 1}));
  EXPECT_EQ(o.identity.hardwareVersion, 0x1f);
  // The first three parts become one byte each, and the last part gives one byte per digit: 907
  // becomes 9, 0, 7.
  EXPECT_EQ(o.identity.typeDesignation, (std::array<uint8_t, 6>{3, 12, 0, 9, 0, 7}));
  // The MAC is also accepted as sixteen hex digits without colons.
  EXPECT_EQ(ParseMacOption("001bc50c600000ff"), (std::array<uint8_t, 8>{0x00, 0x1b, 0xc5, 0x0c, 0x60, 0, 0, 0xff}));

  SimState coordinator = DefaultSimState(true, 0);
  // For a coordinator, the given MAC also becomes network.coordinatorMac.
  ApplySimIdentity(o.identity, coordinator);
  EXPECT_EQ(coordinator.serialNumber, "10000000A");
  EXPECT_EQ(coordinator.mac, *o.identity.mac);
  EXPECT_EQ(coordinator.network.coordinatorMac, *o.identity.mac);  // its own
  EXPECT_EQ(coordinator.softwareVersion, *o.identity.softwareVersion);
  EXPECT_EQ(coordinator.hardwareVersion, 0x1f);
  EXPECT_EQ(coordinator.typeDesignation, *o.identity.typeDesignation);
  SimState router = DefaultSimState(false, 0);
  const SimState before = router;
  SimIdentity macOnly;
  macOnly.mac = o.identity.mac;
  ApplySimIdentity(macOnly, router);
  EXPECT_EQ(router.mac, *o.identity.mac);
  EXPECT_EQ(router.network.coordinatorMac, before.network.coordinatorMac);  // its coordinator's
  // Restoring the MAC lets the whole router state be compared with its copy from before.
  router.mac = before.mac;
  EXPECT_EQ(router, before);  // nothing else given, nothing else changed
}

TEST(SimOptionsTest, IdentityValuesAreRefusedWithTheForm) {
  // Each message ends with the refused value in quotes, followed by a newline.
  const std::string serial = "vesksim: --serial: a serial number is nine printable ASCII characters (100000002), not ";
  const std::string mac =
      "vesksim: --mac: a MAC address is 8 bytes in hex, 00:1b:c5:0c:60:00:00:02 or 001bc50c60000002, not ";
  const std::string software = "vesksim: --software-version: four numbers 0..255 separated by dots (1.4.2.17), not ";
  const std::string hardware = "vesksim: --hardware-version: one byte as two hex digits, as read shows it (12), not ";
  const std::string type =
      "vesksim: --type-designation: A.B.C.DEF as read shows it after \"VESK M-\" (2.04.1.001): A, B, C 0..255, then "
      "three digits, not ";
  struct Case {
    const char* option;
    const char* value;
    std::string error;
  };
  const Case cases[] = {
      {"--serial", "10000000", serial + "\"10000000\""},
      {"--serial", "1000000012", serial + "\"1000000012\""},
      {"--serial", "1000 0001", serial + "\"1000 0001\""},
      {"--serial", "", serial + "\"\""},
      {"--serial", "10000000\xc3\xa9", serial + "\"10000000\xc3\xa9\""},
      {"--mac", "00:1b:c5:0c:60:00:00", mac + "\"00:1b:c5:0c:60:00:00\""},
      {"--mac", "00:1b:c5:0c:60:00:00:1", mac + "\"00:1b:c5:0c:60:00:00:1\""},
      {"--mac", "00:1b:c5:0c:60:00:00:0g", mac + "\"00:1b:c5:0c:60:00:00:0g\""},
      {"--mac", "001bc50c6000000", mac + "\"001bc50c6000000\""},
      {"--mac", "", mac + "\"\""},
      {"--software-version", "1.4.2", software + "\"1.4.2\""},
      {"--software-version", "1.4.2.256", software + "\"1.4.2.256\""},
      {"--software-version", "1.4.-2.17", software + "\"1.4.-2.17\""},
      {"--hardware-version", "123", hardware + "\"123\""},
      {"--hardware-version", "0x", hardware + "\"0x\""},
      {"--type-designation", "2.04.1.01", type + "\"2.04.1.01\""},
      {"--type-designation", "2.04.1001", type + "\"2.04.1001\""},
      {"--type-designation", "2.256.1.001", type + "\"2.256.1.001\""},
  };
  for (const Case& c : cases) {
    const char* args[] = {"vesksim", c.option, c.value};
    SimOptions ignored;
    // Stderr is captured around each parse so that the whole message can be compared.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseSimOptions(3, args, ignored), 2) << c.option << " " << c.value;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error + "\n");
  }
}

}  // namespace
