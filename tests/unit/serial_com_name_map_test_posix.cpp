#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "serial/com_name_map.h"
#include "serial/serial_port.h"
#include "serial/serial_texts.h"
#include "settings/connection_settings.h"
#include "settings/registry.h"
#include "settings/serialcomm_key.h"
#include "settings/settings_texts.h"
#include "temp_folder.h"

namespace {

// A machine in folders: $XDG_CONFIG_HOME with dosdevices links, a /dev and a /sys/class/tty.
// The devices are links to pseudo-terminals of the test: only a terminal counts as a port.
struct ComNameMapTest : ::testing::Test {
  TempFolder temp;
  std::string root = std::filesystem::canonical(temp.Path()).string();  // links resolve to canonical paths
  ScopedEnv xdg{"XDG_CONFIG_HOME", root + "/config"};
  std::string links = root + "/config/veskConfig/dosdevices";
  std::string dev = root + "/dev";
  std::string sys = root + "/sys";
  std::string targets = root + "/targets";

  std::vector<int> terminals;

  void SetUp() override {
    for (const std::string& folder : {links, dev, sys, targets}) std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    for (const int fd : terminals) ::close(fd);
  }
  // A new pseudo-terminal's device (/dev/pts/N).
  std::string Terminal() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    EXPECT_GE(master, 0);
    terminals.push_back(master);
    EXPECT_EQ(::grantpt(master) == 0 && ::unlockpt(master) == 0 && ::ptsname_r(master, name, sizeof name) == 0, true);
    return name;
  }
  // targets/name, a link to a new terminal; returns the terminal's device.
  std::string Target(const std::string& name) {
    const std::string device = Terminal();
    std::filesystem::create_symlink(device, targets + "/" + name);
    return device;
  }
  void Link(const std::string& name, const std::string& to) {
    ASSERT_EQ(::symlink(to.c_str(), (links + "/" + name).c_str()), 0);
  }
  // dev/name, a link to a new terminal; returns the terminal's device.
  std::string Device(const std::string& name) {
    const std::string device = Terminal();
    std::filesystem::create_symlink(device, dev + "/" + name);
    return device;
  }
  void UartType(const std::string& name, const std::string& type) {
    WriteFileText(sys + "/" + name + "/type", type + "\n");
  }
  ComNameMapSources Sources() {
    ComNameMapSources sources = DefaultComNameMapSources();
    sources.devDir = dev;
    sources.sysTtyDir = sys;
    return sources;
  }
};

}  // namespace

TEST_F(ComNameMapTest, LinksFirstThenDevicesTakingTheLowestFreeNumbers) {
  const std::string pts = Target("pts3");
  const std::string adapter = Target("usb-adapter");
  Link("com7", pts);
  Link("COM3", targets + "/../targets/usb-adapter");  // resolved to the device itself
  Link("com2", targets + "/gone");                    // dangling: absent, 2 goes to no device
  Link("com0", pts);                                  // no such COM number
  Link("com07", pts);                                 // leading zero: not a COM name
  Link("lpt1", pts);
  Link("com9", dev + "/ttyUSB1");  // names a device that is also listed
  std::string usb1;
  for (const char* name :
       {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM1", "ttyACM0", "tty1", "ttySX", "console"}) {
    const std::string device = Device(name);
    if (std::string(name) == "ttyUSB1") usb1 = device;
  }
  UartType("ttyS0", "4");
  UartType("ttyS1", "0");  // no UART behind it

  const std::vector<ComPortEntry> expected = {
      {dev + "/ttyS0", L"COM1"},
      {targets + "/gone", L"COM2", false},
      {adapter, L"COM3"},
      {dev + "/ttyS2", L"COM4"},
      {dev + "/ttyS10", L"COM5"},
      {dev + "/ttyUSB0", L"COM6"},
      {pts, L"COM7"},
      {dev + "/ttyACM0", L"COM8"},
      {usb1, L"COM9"},
      {dev + "/ttyACM1", L"COM10"},
  };
  EXPECT_EQ(ListComPorts(Sources()), expected);
}

TEST_F(ComNameMapTest, OnlyTerminalsAreListed) {
  const std::string file = targets + "/file", fifo = targets + "/fifo", folder = targets + "/folder";
  WriteFileText(file, "");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder);
  Link("com1", file);
  Link("com2", fifo);
  Link("com3", folder);
  Link("com4", "/dev/null");
  Link("com5", "/dev/ptmx");  // makes a new pseudo-terminal each time it is opened
  const std::string terminal = Target("pts");
  Link("com6", targets + "/pts");
  WriteFileText(dev + "/ttyS0", "");
  ASSERT_EQ(::mkfifo((dev + "/ttyS1").c_str(), 0600), 0);
  std::filesystem::create_directories(dev + "/ttyUSB0");
  std::filesystem::create_symlink("/dev/null", dev + "/ttyUSB1");
  std::filesystem::create_symlink(dev + "/ttyS0", dev + "/ttyACM0");
  Device("ttyACM1");

  // The links to what is no terminal keep their numbers as absent ports.
  const std::vector<ComPortEntry> expected = {
      {file, L"COM1", false},        {fifo, L"COM2", false}, {folder, L"COM3", false},    {"/dev/null", L"COM4", false},
      {"/dev/ptmx", L"COM5", false}, {terminal, L"COM6"},    {dev + "/ttyACM1", L"COM7"},
  };
  EXPECT_EQ(ListComPorts(Sources()), expected);
  for (const wchar_t* name : {L"COM1", L"COM2", L"COM3", L"COM4", L"COM5"})
    EXPECT_EQ(ResolvePortName(name, Sources()), std::nullopt);
  EXPECT_EQ(PresentPorts(ListComPorts(Sources())),
            (std::vector<ComPortEntry>{{terminal, L"COM6"}, {dev + "/ttyACM1", L"COM7"}}));
}

// A pulled USB adapter leaves its link dangling: the name stays that adapter's, and nothing
// else is opened under it.
TEST_F(ComNameMapTest, AComNameWithALinkOfItsOwnIsThatLink) {
  const std::string pulled = targets + "/ttyUSB7";
  Link("com1", pulled);
  WriteFileText(targets + "/file", "");
  Link("com2", targets + "/file");
  Device("ttyUSB0");
  EXPECT_EQ(ListComPorts(Sources()),
            (std::vector<ComPortEntry>{
                {pulled, L"COM1", false}, {targets + "/file", L"COM2", false}, {dev + "/ttyUSB0", L"COM3"}}));
  struct Case {
    std::wstring name;
    std::optional<std::string> device, absentTarget;
  };
  const Case cases[] = {
      {L"COM1", std::nullopt, pulled},
      {L"com2", std::nullopt, targets + "/file"},
      {L"COM3", dev + "/ttyUSB0", std::nullopt},
      {L"COM4", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(ResolvePortName(c.name, Sources()), c.device);
    EXPECT_EQ(AbsentPortTarget(c.name, Sources()), c.absentTarget);
  }

  // Opened by name (the machine's map, links from $XDG_CONFIG_HOME), the port fails with the
  // reason and opens no device.
  for (const auto& [name, reason] : std::vector<std::pair<std::wstring, std::string>>{
           {L"COM1", "устройство COM1 (" + pulled + ") не подключено"},
           {L"com2", "устройство com2 (" + targets + "/file) не подключено"}}) {
    SerialPort port(name);
    EXPECT_EQ(port.Open(), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenErrorKind(), SerialErrorKind::Absent);
    EXPECT_EQ(port.LastOpenError(), reason);
  }
}

TEST_F(ComNameMapTest, LinksWhoseProgramHasGoneAreSkipped) {
  // A program that serves a link holds a lock on "<link>.lock" while it runs.
  const std::string served = Target("served"), left = Target("left"), plain = Target("plain");
  Link("com1", served);
  Link("com2", left);
  Link("com3", plain);
  WriteFileText(links + "/com1.lock", served + "\n");
  WriteFileText(links + "/com2.lock", left + "\n");
  const int holder = ::open((links + "/com1.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);

  const std::vector<ComPortEntry> expected = {{served, L"COM1"}, {plain, L"COM3"}};
  EXPECT_EQ(ListComPorts(Sources()), expected);
  EXPECT_EQ(ResolvePortName(L"COM2", Sources()), std::nullopt);
  ::close(holder);
  EXPECT_EQ(ResolvePortName(L"COM1", Sources()), std::nullopt);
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
  const Case cases[] = {
      {L"COM7", pts},           {L"com7", pts},           {L"COM1", dev + "/ttyUSB0"}, {L"COM2", std::nullopt},
      {L"COM99", std::nullopt}, {L"COM07", std::nullopt}, {L"", std::nullopt},         {L"/dev/null", "/dev/null"},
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
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
  EXPECT_FALSE(registry->OpenKey(SERIALCOMM_KEY_PATH, KeyAccess::WRITE));
  EXPECT_FALSE(registry->CreateKey(SERIALCOMM_KEY_PATH));
  VectorComboList ports;
  FillPortList(*registry, ports, L"COM251");
  EXPECT_EQ(SelectedText(ports), L"COM251");
  EXPECT_FALSE(std::filesystem::exists(root + "/config/veskConfig/HKEY_LOCAL_MACHINE.reg"));  // reading writes nothing
}
