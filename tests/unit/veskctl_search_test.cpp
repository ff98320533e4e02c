// Finding the modem when no port is named and none is stored: the ports in their waves (USB
// serial adapters first), each port's probe within the budget, the second wave only when the
// first found nothing, and what veskctl says of it; on devices that answer only at the
// settings of the modem behind them, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>

#include "cli_options.h"
#include "core/text_convert.h"
#include "ctl_commands.h"
#include "ctl_output.h"
#include "port_search.h"
#include "protocol/frame.h"
#include "scripted_device.h"
#include "virtual_clock.h"

namespace {

// BenchDevice strips this prefix, so ports are registered by their bare path whichever form of
// name is opened.
constexpr const char* WIN32_DEVICE_PREFIX = "\\\\.\\";
// Settings of the modems in the cases. A BenchDevice answers only when opened with exactly these.
const LineSettings AT_115200_8N1{115200, Parity::NONE, 8, StopBits::ONE};
const LineSettings AT_9600_8E1{9600, Parity::EVEN, 8, StopBits::ONE};

// The machine's ports by device path: the settings of the modem behind some of them, and
// every open seen on each.
struct Bench {
  // Maps a path to the settings its modem answers at; a path not listed has no modem.
  std::map<std::string, LineSettings> modems;
  // Guards both maps, because the ports of a wave are probed from several threads at once.
  std::mutex mutex;
  // Every settings record used to open each path, appended on each Open whether or not a modem
  // answers.
  std::map<std::string, std::vector<LineSettings>> opened;

  // Returns a copy taken under the lock. operator[] makes an empty entry for a path never opened,
  // so that case yields an empty vector.
  std::vector<LineSettings> Opened(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    return opened[path];
  }
};

// The interface codes a modem reports for its settings (115200 or 9600; none, even or odd).
std::vector<uint8_t> InterfaceCodes(const LineSettings& line) {
  // Parity none, even and odd become 1, 2 and 4; baud 115200 becomes 128 and any other rate 8.
  // These match ParityCodeOfName and BaudCodeOfRate in the values tests, where 9600 gives code 8.
  // The two 1s are the codes for 8 data bits and one stop bit, and 10 is the timeout reported as
  // 10 ms.
  const uint8_t parity = line.parity == Parity::NONE ? 1 : line.parity == Parity::EVEN ? 2 : 4;
  return {static_cast<uint8_t>(line.baudRate == 115200 ? 128 : 8), 1, parity, 1, 10};
}

// A device that answers only when opened at its modem's exact settings. Otherwise it swallows
// writes and every read times out on the virtual clock.
class BenchDevice : public SerialDevice {
 public:
  BenchDevice(Bench& bench, Clock& clock) : m_bench(bench), m_clock(clock) {}
  // Records every open, even at the wrong settings, then decides whether this open reaches the
  // modem.
  bool Open(const std::string& devicePath, const LineSettings& settings) override {
    // On Windows the port opens its name in the device namespace ("\\.\" before it).
    const std::string path = devicePath.rfind(WIN32_DEVICE_PREFIX, 0) == 0
                                 ? devicePath.substr(std::string(WIN32_DEVICE_PREFIX).size())
                                 : devicePath;
    std::lock_guard<std::mutex> lock(m_bench.mutex);
    m_bench.opened[path].push_back(settings);
    const auto modem = m_bench.modems.find(path);
    // Cleared first, so a reopen at other settings does not keep an earlier match.
    m_modem.reset();
    // All fields must match: AT_9600_8E1 opened at 9600 8N1 stays silent.
    if (modem != m_bench.modems.end() && modem->second == settings) m_modem = modem->second;
    m_open = true;
    return true;
  }
  void Close() override { m_open = false; }
  bool IsOpen() const override { return m_open; }
  uint32_t ClearErrors() override { return 0; }
  // An empty queue costs 300 ms of virtual time and returns 0 as a timeout, while each byte costs
  // 1 ms. These sleeps are what spend a port's search budget.
  int ReadByte(uint8_t* byte) override {
    if (m_pending.empty()) {
      m_clock.SleepMs(300);
      return 0;
    }
    m_clock.SleepMs(1);
    *byte = m_pending.front();
    m_pending.pop_front();
    return 1;
  }
  // Without a modem the whole write is reported as done and nothing answers. With one, byte 1 of
  // the request chooses the reply: a serial-number request gets a nine-character number, anything
  // else gets the interface codes.
  size_t Write(const uint8_t* data, size_t length) override {
    if (!m_modem) return length;
    const auto answer = data[1] == CMD_SERIAL_NUMBER ? Frame(0x4A, {'1', '0', '0', '0', '0', '0', '0', '0', '7'})
                                                     : Frame(0x42, InterfaceCodes(*m_modem));
    m_pending.insert(m_pending.end(), answer.begin(), answer.end());
    return length;
  }

 private:
  Bench& m_bench;
  Clock& m_clock;
  // Set only while the current open matched a registered modem.
  std::optional<LineSettings> m_modem;
  bool m_open = false;
  // Reply bytes not yet read; Write fills the queue and ReadByte drains it.
  std::deque<uint8_t> m_pending;
};

// A virtual clock of each thread's own, all starting at the same time: the one clock of a
// veskctl run, shared by the ports probed at once, without one port's time counting in
// another's budget.
class ThreadClock : public Clock {
 public:
  int64_t NowMs() override { return Now(); }
  // Advances only the calling thread's time; zero or negative sleeps change nothing.
  void SleepMs(int64_t ms) override {
    if (ms > 0) Now() += ms;
  }
  LocalTime LocalNow() override { return {2026, 12, 18, 1, 2, 3, 0}; }

 private:
  static int64_t& Now() {
    // Each thread starts at 1000000 ms on first use, so probe threads share a start but run on
    // independent time.
    thread_local int64_t now = 1000000;
    return now;
  }
};

TEST(VeskctlSearchTest, UsbSerialAdaptersAreToldByTheirDeviceOrTheSystemsWord) {
  struct Case {
    const char* device;
    bool usbDetails;
    bool adapter;
  };
  // ttyUSB and ttyACM count as adapters by name, and the Windows device names by their driver
  // word. ttyXRUSB0 is the one case given USB details.
  const Case cases[] = {
      {"/dev/ttyUSB0", false, true},
      {"/dev/ttyACM3", false, true},
      {"/dev/ttyS0", false, false},
      {"/dev/pts/4", false, false},
      {"/dev/ttyXRUSB0", true, true},
      {"\\Device\\VCP0", false, true},
      {"\\Device\\USBSER000", false, true},
      {"\\Device\\Silabser0", false, true},
      {"\\Device\\ProlificSerial0", false, true},
      {"\\Device\\Serial0", false, false},
  };
  for (const Case& c : cases) {
    PortDetails details;
    if (c.usbDetails) details.usb = UsbDetails{"04e2", "1410", "Exar", "XR21V1410", ""};
    // Every entry has the name COM3, so only the device path and the details decide.
    EXPECT_EQ(IsUsbSerialAdapter({c.device, L"COM3"}, details), c.adapter) << c.device;
  }
}

TEST(VeskctlSearchTest, TheUsbAdaptersComeFirstAndAbsentPortsNotAtAll) {
  // The third field false on ttyACM0 marks a port that is absent. It is in neither wave, though
  // its name would make it an adapter. Within each wave, ports keep the order of the input list.
  const std::vector<ComPortEntry> ports = {
      {"/dev/ttyS0", L"COM1"},          {"/dev/ttyUSB0", L"COM3"},   {"/dev/ttyS1", L"COM2"},
      {"/dev/ttyACM0", L"COM4", false}, {"/dev/ttyXRUSB0", L"COM5"}, {"/dev/pts/7", L"COM6"},
  };
  // Only ttyXRUSB0 gets USB details, and that is what places it in the usb wave.
  const SearchWaves waves = SearchOrder(ports, [](const std::string& device) {
    PortDetails details;
    if (device == "/dev/ttyXRUSB0") details.usb = UsbDetails{"04e2", "1410", "Exar", "XR21V1410", ""};
    return details;
  });
  EXPECT_EQ(waves.usb, (std::vector<std::wstring>{L"COM3", L"COM5"}));
  EXPECT_EQ(waves.rest, (std::vector<std::wstring>{L"COM1", L"COM2", L"COM6"}));
}

// Each port on a clock of its own: the ports of a wave are probed at once.
TEST(VeskctlSearchTest, WavesAndTheBudgetOfEachPort) {
  const std::string usb0 = "/dev/ttyUSB0", usb1 = "/dev/ttyUSB1", s0 = "/dev/ttyS0", s1 = "/dev/ttyS1";
  struct Case {
    const char* what;
    std::vector<std::string> usb, rest;
    std::map<std::string, LineSettings> modems;
    std::vector<std::string> probed, answered;
    std::vector<int> tries;  // of each port probed
  };
  // The expected tries show that a silent port gets 6 tries within SEARCH_BUDGET_MS. A 115200 8N1
  // modem answers on the first try and a 9600 8E1 one on the fifth. In the first case s0 has a
  // modem but is never probed, because usb1 answered.
  const Case cases[] = {
      {"a USB adapter answers: the other ports are left alone",
       {usb0, usb1},
       {s0},
       {{usb1, AT_9600_8E1}, {s0, AT_115200_8N1}},
       {usb0, usb1},
       {usb1},
       {6, 5}},
      {"no USB adapter answers: then the rest",
       {usb0},
       {s0, s1},
       {{s1, AT_115200_8N1}},
       {usb0, s0, s1},
       {s1},
       {6, 6, 1}},
      {"two modems answer",
       {usb0, usb1},
       {s0},
       {{usb0, AT_115200_8N1}, {usb1, AT_9600_8E1}},
       {usb0, usb1},
       {usb0, usb1},
       {1, 5}},
      {"no USB adapter at all", {}, {s0}, {{s0, AT_9600_8E1}}, {s0}, {s0}, {5}},
      {"nothing answers", {usb0}, {s0}, {}, {usb0, s0}, {}, {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench bench;
    bench.modems = c.modems;
    // One VirtualClock per port, created here by operator[], so each probe spends only its own
    // budget. clocks.at inside the probe relies on every port having been entered here.
    std::map<std::wstring, VirtualClock> clocks;
    SearchWaves waves;
    for (const auto& p : c.usb) waves.usb.push_back(FromUtf8(p)), clocks[FromUtf8(p)];
    for (const auto& p : c.rest) waves.rest.push_back(FromUtf8(p)), clocks[FromUtf8(p)];
    std::ostringstream err;
    CtlLog log(err);
    const SearchResult r = SearchModem(
        waves,
        [&](const std::wstring& port) {
          VirtualClock& clock = clocks.at(port);
          // Quiet and without a prefix; the final check confirms nothing reaches err.
          StreamStatusLine status(log, true);
          // Each try makes a fresh BenchDevice on this port's own clock, and the probe stops at
          // SEARCH_BUDGET_MS.
          return ProbeLine(
              port, [&] { return std::make_unique<BenchDevice>(bench, clock); }, ProbeOrder(StopBits::ONE), status,
              clock, nullptr, SEARCH_BUDGET_MS);
        },
        nullptr);
    std::vector<std::string> probed, answered;
    std::vector<int> tries;
    for (const PortProbe& p : r.probed) {
      probed.push_back(ToUtf8(p.port));
      tries.push_back(p.result.tries);
      // Time spent on the port is measured from a fresh VirtualClock's starting time and must stay
      // within the budget.
      EXPECT_LE(clocks.at(p.port).NowMs() - VirtualClock().NowMs(), SEARCH_BUDGET_MS) << ToUtf8(p.port);
    }
    for (const auto& port : r.answered) answered.push_back(ToUtf8(port));
    EXPECT_EQ(probed, c.probed);
    EXPECT_EQ(answered, c.answered);
    EXPECT_EQ(tries, c.tries);
    // A port not probed was never opened; a probed one once for each try.
    std::map<std::string, size_t> opens;
    // A probed port must have been opened once per try. Ports never probed read 0 through
    // operator[], since they are absent from opens.
    for (size_t i = 0; i < probed.size(); ++i) opens[probed[i]] = static_cast<size_t>(tries[i]);
    for (const auto& entry : clocks) {
      const std::string port = ToUtf8(entry.first);
      EXPECT_EQ(bench.Opened(port).size(), opens[port]) << port;
    }
    EXPECT_EQ(err.str(), "");  // the tries are not shown
  }
}

TEST(VeskctlSearchTest, NoPortNamedAndNoneStoredMeansSearch) {
  struct Case {
    std::vector<const char*> args;
    std::string stored;
    bool search;
  };
  // A search happens only with no -p, no stored port and no --all-ports.
  const Case cases[] = {
      {{"veskctl", "read"}, "", true},
      {{"veskctl", "probe"}, "", true},
      {{"veskctl", "read"}, "COM4", false},
      {{"veskctl", "-p", "COM3", "read"}, "", false},
      {{"veskctl", "--all-ports", "probe"}, "", false},
  };
  for (const Case& c : cases) {
    ConnectionDefaults defaults;
    defaults.port = c.stored;
    std::ostringstream out, err;
    const ParseResult r = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data(), defaults, out, err);
    ASSERT_TRUE(r.request) << err.str();
    EXPECT_EQ(r.request->searchPort, c.search) << c.args[1] << " " << c.stored;
    // ports is empty exactly when the run searches or covers all ports, so a named or stored port
    // must land in ports.
    EXPECT_EQ(r.request->ports.empty(), c.search || r.request->allPorts);
  }
}

// What veskctl says: one port in each wave, so that one thread runs at a time on the one
// clock of the run.
TEST(VeskctlSearchTest, ProbeSaysWhereTheModemAnsweredOrWhatToTry) {
  // The announcement lists the usb wave first and then the rest, even though listPorts returns
  // ttyS0 first.
  const std::string looking = "порт не указан, поиск модема: /dev/ttyUSB0, затем /dev/ttyS0\n";
  const std::string hint =
      "проверьте питание модема и кабель; модем может слушать на другой скорости: veskctl -p ПОРТ probe "
      "проверит все (до 10 с); порт указывается с -p (список портов: veskctl ports)";
  struct Case {
    const char* what;
    std::map<std::string, LineSettings> modems;
    bool json;
    int exit;
    std::string out, err;
    size_t s0Opened;
  };
  // In the first case ttyS0 has a modem but is never opened, because the adapter answered first.
  // In the JSON case ttyS0 answers on its first try, so it is opened once. When nothing answers,
  // ttyS0 uses all 6 tries.
  const Case cases[] = {
      {"on the USB adapter",
       {{"/dev/ttyUSB0", AT_9600_8E1}, {"/dev/ttyS0", AT_115200_8N1}},
       false,
       0,
       "Ответ получен на: 9600 8E1\nИнтерфейс модема: 9600 8E1, 10 мс\n"
       "Параметры подключения: -p /dev/ttyUSB0 -b 9600 --parity even\n",
       looking + "модем найден на порту /dev/ttyUSB0 (9600 8E1)\n",
       0},
      {"on the other port, as JSON",
       {{"/dev/ttyS0", AT_115200_8N1}},
       true,
       0,
       R"({"answeredAt":{"baud":115200,"dataBits":8,"parity":"none","stopBits":1},"command":"probe","found":true,)"
       R"("ok":true,"options":"-p /dev/ttyS0 -b 115200","port":"/dev/ttyS0","schema":1,)"
       R"("search":{"answered":["/dev/ttyS0"],"ports":["/dev/ttyUSB0","/dev/ttyS0"]},"tries":1,)"
       R"("uart":{"baud":115200,"dataBits":8,"parity":"none","stopBits":1,"timeoutMs":10}})"
       "\n",
       looking + "модем найден на порту /dev/ttyS0 (115200 8N1)\n",
       1},
      {"nowhere", {}, false, 1, "", looking + "модем не найден ни на одном порту\n" + hint + "\n", 6},
      {"nowhere, as JSON",
       {},
       true,
       1,
       R"({"command":"probe","error":{"code":"no_answer","exit":1,"hint":")" + hint +
           R"(","text":"модем не найден ни на одном порту"},"ok":false,"schema":1,)"
           R"("search":{"answered":[],"ports":["/dev/ttyUSB0","/dev/ttyS0"]}})"
           "\n",
       looking + "модем не найден ни на одном порту\n" + hint + "\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench bench;
    bench.modems = c.modems;
    // A single shared clock is enough because each wave holds one port, so probes never overlap.
    VirtualClock clock;
    std::ostringstream out, err;
    CtlEnvironment env{out, err};
    env.clock = &clock;
    env.makeDevice = [&] { return std::make_unique<BenchDevice>(bench, clock); };
    env.listPorts = [] {
      return std::vector<ComPortEntry>{{"/dev/ttyS0", L"/dev/ttyS0"}, {"/dev/ttyUSB0", L"/dev/ttyUSB0"}};
    };
    std::vector<const char*> args{"veskctl", "probe"};
    if (c.json) args.push_back("--json");
    std::ostringstream parseOut, parseErr;
    // Empty defaults mean no stored port, so probe searches.
    const ParseResult parsed = ParseCommandLine(static_cast<int>(args.size()), args.data(), {}, parseOut, parseErr);
    ASSERT_TRUE(parsed.request) << parseErr.str();
    EXPECT_EQ(RunCtlRequest(*parsed.request, env), c.exit);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(bench.Opened("/dev/ttyS0").size(), c.s0Opened);
  }
}

// Two modems answer in the first wave, found at once: nothing is done on either.
TEST(VeskctlSearchTest, AModemOnSeveralPortsIsRefused) {
  Bench bench;
  bench.modems = {{"/dev/ttyUSB0", AT_115200_8N1}, {"/dev/ttyUSB1", AT_9600_8E1}, {"/dev/ttyS0", AT_115200_8N1}};
  // Two adapters are probed at once on separate threads, so the clock must keep each thread's
  // time, and therefore its budget, apart.
  ThreadClock clock;
  std::ostringstream out, err;
  CtlEnvironment env{out, err};
  env.clock = &clock;
  env.makeDevice = [&] { return std::make_unique<BenchDevice>(bench, clock); };
  env.listPorts = [] {
    return std::vector<ComPortEntry>{
        {"/dev/ttyS0", L"/dev/ttyS0"}, {"/dev/ttyUSB0", L"/dev/ttyUSB0"}, {"/dev/ttyUSB1", L"/dev/ttyUSB1"}};
  };
  std::vector<const char*> args{"veskctl", "--json", "read"};
  std::ostringstream parseOut, parseErr;
  const ParseResult parsed = ParseCommandLine(static_cast<int>(args.size()), args.data(), {}, parseOut, parseErr);
  ASSERT_TRUE(parsed.request) << parseErr.str();
  // Both adapters answered, so the run refuses to choose one and exits with 1 without reading.
  EXPECT_EQ(RunCtlRequest(*parsed.request, env), 1);
  const std::string text =
      "модем ответил на нескольких портах: /dev/ttyUSB0, /dev/ttyUSB1; укажите порт: veskctl -p ПОРТ";
  EXPECT_EQ(err.str(), "порт не указан, поиск модема: /dev/ttyUSB0, /dev/ttyUSB1, затем /dev/ttyS0\n" + text + "\n");
  EXPECT_EQ(out.str(), R"({"command":"read","error":{"code":"several_modems","exit":1,"text":")" + text +
                           R"("},"ok":false,"schema":1,"search":{"answered":["/dev/ttyUSB0","/dev/ttyUSB1"],)"
                           R"("ports":["/dev/ttyUSB0","/dev/ttyUSB1"]}})"
                           "\n");
  // Each adapter was asked until its modem answered, and no more; the other port not at all.
  EXPECT_EQ(bench.Opened("/dev/ttyUSB0"), (std::vector<LineSettings>{AT_115200_8N1}));
  // The 9600 8E1 modem answers only on the fifth try.
  EXPECT_EQ(bench.Opened("/dev/ttyUSB1").size(), 5u);
  // ttyS0 has a modem too, but the second wave is skipped because the first one found modems.
  EXPECT_TRUE(bench.Opened("/dev/ttyS0").empty());
}

}  // namespace
