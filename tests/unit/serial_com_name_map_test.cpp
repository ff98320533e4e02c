/*
 * Tests how COM names map to serial devices on a machine built inside a temporary folder. The
 * folder holds COM links in the dosdevices folder under $XDG_CONFIG_HOME, device files in its own
 * /dev, and UART type files in its own /sys/class/tty. ListComPorts and ResolvePortName read these
 * through ComNameMapSources, where devDir and sysTtyDir point into the folder and dosDevicesDir
 * comes from the environment variable the fixture sets. The last test turns the map into
 * SERIALCOMM registry values and reads it through the system registry.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "serial/com_name_map.h"
#include "serial/serial_texts.h"
#include "settings/connection_settings.h"
#include "settings/registry.h"
#include "settings/serialcomm_key.h"
#include "settings/settings_texts.h"
#include "temp_folder.h"

namespace {

// A machine in folders: $XDG_CONFIG_HOME with dosdevices links, a /dev and a /sys/class/tty.
struct ComNameMapTest : ::testing::Test {
  TempFolder temp;
  std::string root = std::filesystem::canonical(temp.Path()).string();  // links resolve to canonical paths
  // Member order is initialization order: root must exist before this line, and the variable is
  // set before any test body calls DefaultComNameMapSources.
  ScopedEnv xdg{"XDG_CONFIG_HOME", root + "/config"};
  std::string links = root + "/config/veskConfig/dosdevices";
  std::string dev = root + "/dev";
  std::string sys = root + "/sys";
  std::string targets = root + "/targets";

  void SetUp() override {
    for (const std::string& folder : {links, dev, sys, targets}) std::filesystem::create_directories(folder);
  }
  std::string Target(const std::string& name) {
    WriteFileText(targets + "/" + name, "");
    return targets + "/" + name;
  }
  void Link(const std::string& name, const std::string& to) { ASSERT_EQ(::symlink(to.c_str(), (links + "/" + name).c_str()), 0); }
  void Device(const std::string& name) { WriteFileText(dev + "/" + name, ""); }
  void UartType(const std::string& name, const std::string& type) { WriteFileText(sys + "/" + name + "/type", type + "\n"); }
  // Only the device and sysfs folders are replaced, so dosDevicesDir still follows the
  // XDG_CONFIG_HOME set above, which is the links folder.
  ComNameMapSources Sources() {
    ComNameMapSources sources = DefaultComNameMapSources();
    sources.devDir = dev;
    sources.sysTtyDir = sys;
    return sources;
  }
};

}  // namespace

// Links keep their own numbers (3, 7, 9). The listed devices then take the lowest numbers still
// free, in order: 1, 2, 4, 5, 6, 8.
TEST_F(ComNameMapTest, LinksFirstThenDevicesTakingTheLowestFreeNumbers) {
  const std::string pts = Target("pts3");
  const std::string adapter = Target("usb-adapter");
  Link("com7", pts);
  Link("COM3", targets + "/../targets/usb-adapter");  // resolved to the device itself
  Link("com2", targets + "/gone");                     // dangling: skipped, 2 stays free
  Link("com0", pts);                                       // no such COM number
  Link("com07", pts);                                      // leading zero: not a COM name
  Link("lpt1", pts);
  Link("com9", dev + "/ttyUSB1");                          // names a device that is also listed
  // Only ttyS, ttyUSB and ttyACM followed by a number are listed, so tty1, ttySX and console are
  // ignored. ttyS1 is dropped by its UART type 0, while ttyS2 and ttyS10 have no type file and are
  // kept.
  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM1", "ttyACM0", "tty1",
                           "ttySX", "console"}) {
    Device(name);
  }
  UartType("ttyS0", "4");
  UartType("ttyS1", "0");  // no UART behind it

  // The devices are ordered ttyS by number (0, 2, 10), then ttyUSB, then ttyACM, with ACM0 before
  // ACM1 whatever order they were made in. ttyUSB1 appears once, under the number of its link.
  const std::vector<ComPortEntry> expected = {
      {dev + "/ttyS0", L"COM1"},   {dev + "/ttyS2", L"COM2"},   {adapter, L"COM3"},
      {dev + "/ttyS10", L"COM4"},  {dev + "/ttyUSB0", L"COM5"}, {dev + "/ttyACM0", L"COM6"},
      {pts, L"COM7"},              {dev + "/ttyACM1", L"COM8"}, {dev + "/ttyUSB1", L"COM9"},
  };
  EXPECT_EQ(ListComPorts(Sources()), expected);
}

TEST_F(ComNameMapTest, ResolvesComNamesToDevices) {
  const std::string pts = Target("pts3");
  Link("com7", pts);
  Link("com2", targets + "/gone");
  Device("ttyUSB0");

  struct Case {
    std::wstring name;
    std::optional<std::string> device;
  };
  // COM1 goes to the only device, ttyUSB0, as the lowest free number. Matching ignores case, the
  // dangling com2 resolves to nothing, and a name that is already a path comes back unchanged.
  const Case cases[] = {
      {L"COM7", pts},          {L"com7", pts},           {L"COM1", dev + "/ttyUSB0"},
      {L"COM2", std::nullopt}, {L"COM99", std::nullopt}, {L"COM07", std::nullopt},
      {L"", std::nullopt},     {L"/dev/null", "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(ResolvePortName(c.name, Sources()), c.device);
  }
}

TEST_F(ComNameMapTest, DefaultsFollowXdgConfigHome) {
  EXPECT_EQ(DefaultComNameMapSources().dosDevicesDir, links);
  const std::string pts = Target("pts3");
  Link("com250", pts);
  EXPECT_EQ(ResolvePortName(L"COM250"), pts);  // the map of the real machine, links from $XDG_CONFIG_HOME
}

TEST_F(ComNameMapTest, SerialCommPresentsTheMapAsRegistryEntries) {
  // Each value is named by the device path, and its data is the COM name as UTF-16LE with a
  // two-byte terminator.
  const std::vector<RegValue> values =
      SerialCommValues({{"/dev/ttyUSB0", L"COM3"}, {"/home/user/.config/veskConfig/ports/modem-a", L"COM12"}});
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].name, L"/dev/ttyUSB0");
  EXPECT_EQ(values[0].type, REGTYPE_SZ);
  EXPECT_EQ(values[0].data, (std::vector<uint8_t>{'C', 0, 'O', 0, 'M', 0, '3', 0, 0, 0}));
  EXPECT_EQ(values[1].name, L"e/user/.config/veskConfig/ports/modem-a");  // the last 39 characters
  EXPECT_EQ(values[1].name.size(), 39u);

  // Through the system registry: the link shows up in SERIALCOMM and in the port list.
  const std::string pts = Target("pts3");
  Link("com251", pts);
  // The system registry shows SERIALCOMM read-only: the key can be neither opened for writing nor
  // created.
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
  EXPECT_FALSE(registry->OpenKey(SERIALCOMM_KEY_PATH, KeyAccess::WRITE));
  EXPECT_FALSE(registry->CreateKey(SERIALCOMM_KEY_PATH));
  VectorComboList ports;
  FillPortList(*registry, ports, L"COM251");
  EXPECT_EQ(SelectedText(ports), L"COM251");
  EXPECT_FALSE(std::filesystem::exists(root + "/config/veskConfig/HKEY_LOCAL_MACHINE.reg"));  // reading writes nothing
}
