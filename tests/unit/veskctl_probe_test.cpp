// veskctl's probe: the order of the tries, the short wait, and what it reports, on a device
// that answers only at the settings it was given, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>

#include "ctl_output.h"
#include "port_search.h"
#include "probe.h"
#include "protocol/frame.h"
#include "scripted_device.h"
#include "serial/serial_error.h"
#include "virtual_clock.h"

namespace {

// What every device opened during a probe shares: the modem's own line and what it heard.
struct Line {
  // Shared by every device the factory makes, so the whole probe can be checked from one place.
  LineSettings modem{9600, Parity::EVEN, 8, StopBits::ONE};
  bool parityRefused = false;  // like a pseudo-terminal of some kernels
  std::vector<LineSettings> opened;
  std::vector<int64_t> tryStartMs;
  std::vector<uint8_t> portSettingsPayload{8, 1, 2, 1, 10};  // 9600, 8 bits, even, 1 stop bit, 10 ms
  std::vector<uint8_t> noise;                                // bytes that come back at wrong settings
};

class ProbeDevice : public SerialDevice {
 public:
  ProbeDevice(Line& line, VirtualClock& clock) : m_line(line), m_clock(clock) {}
  // When parityRefused is set, any setting with parity fails to open with NotSupported and is
  // never recorded in `opened`.
  bool Open(const std::string&, const LineSettings& settings) override {
    if (m_line.parityRefused && settings.parity != Parity::NONE) {
      m_kind = SerialErrorKind::NotSupported;
      return false;
    }
    m_settings = settings;
    m_line.opened.push_back(settings);
    m_open = true;
    return true;
  }
  void Close() override { m_open = false; }
  bool IsOpen() const override { return m_open; }
  uint32_t ClearErrors() override { return 0; }
  // An empty read costs one read bound of 300 ms on the virtual clock; each byte costs 1 ms.
  int ReadByte(uint8_t* byte) override {
    if (m_pending.empty()) {
      m_clock.Advance(300);
      return 0;
    }
    m_clock.Advance(1);
    *byte = m_pending.front();
    m_pending.pop_front();
    return 1;
  }
  size_t Write(const uint8_t* data, size_t length) override {
    // The time of each serial-number request marks the start of a try.
    if (data[1] == CMD_SERIAL_NUMBER) m_line.tryStartMs.push_back(m_clock.NowMs());
    // Only the modem's exact settings get real frames: the serial-number request gets a 0x4A frame
    // with nine digits and any other request gets the 0x42 port-settings frame. Every other
    // setting gets the noise bytes.
    if (m_settings == m_line.modem) {
      const auto answer = data[1] == CMD_SERIAL_NUMBER ? Frame(0x4A, {'1', '0', '0', '0', '0', '0', '0', '0', '7'})
                                                       : Frame(0x42, m_line.portSettingsPayload);
      m_pending.insert(m_pending.end(), answer.begin(), answer.end());
    } else {
      m_pending.insert(m_pending.end(), m_line.noise.begin(), m_line.noise.end());
    }
    return length;
  }
  SerialErrorKind LastOpenErrorKind() const override { return m_kind; }

 private:
  Line& m_line;
  VirtualClock& m_clock;
  LineSettings m_settings;
  bool m_open = false;
  std::deque<uint8_t> m_pending;
  SerialErrorKind m_kind = SerialErrorKind::None;
};

struct Probe {
  VirtualClock clock;
  Line line;
  std::ostringstream err;
  CtlLog log{err};
  StreamStatusLine status{log, false};
  // A budget of 0 is taken as no limit: with it the noise test runs all 24 tries.
  ProbeResult Run(int64_t budgetMs = 0) {
    return ProbeLine(
        L"/dev/ttyUSB0", [&] { return std::make_unique<ProbeDevice>(line, clock); }, ProbeOrder(StopBits::ONE), status,
        clock, nullptr, budgetMs);
  }
};

TEST(VeskctlProbeTest, TriesEveryRateFastestCommonFirstWithEachParity) {
  // 8 rates times three parities (none, even, odd) give 24: 115200 first, then 9600, and 1200 odd
  // last.
  const auto order = ProbeOrder(StopBits::ONE);
  ASSERT_EQ(order.size(), 24u);
  EXPECT_EQ(order[0], (LineSettings{115200, Parity::NONE, 8, StopBits::ONE}));
  EXPECT_EQ(order[1], (LineSettings{115200, Parity::EVEN, 8, StopBits::ONE}));
  EXPECT_EQ(order[2], (LineSettings{115200, Parity::ODD, 8, StopBits::ONE}));
  EXPECT_EQ(order[3], (LineSettings{9600, Parity::NONE, 8, StopBits::ONE}));
  EXPECT_EQ(order[23], (LineSettings{1200, Parity::ODD, 8, StopBits::ONE}));
}

TEST(VeskctlProbeTest, FindsTheModemAt9600Even) {
  Probe p;
  const ProbeResult r = p.Run();
  ASSERT_TRUE(r.answeredAt);
  EXPECT_EQ(*r.answeredAt, (LineSettings{9600, Parity::EVEN, 8, StopBits::ONE}));
  // 9600 8E1 is at index 4, so it is the fifth try. Each silent try before it costs exactly one
  // empty read.
  EXPECT_EQ(r.tries, 5);
  EXPECT_EQ(r.useSettings, r.answeredAt);
  ASSERT_TRUE(r.uartCodes);
  EXPECT_EQ(*r.uartCodes, p.line.portSettingsPayload);
  // A silent try ends after one read bound, well inside the short wait.
  for (size_t i = 1; i < p.line.tryStartMs.size(); ++i) EXPECT_EQ(p.line.tryStartMs[i] - p.line.tryStartMs[i - 1], 300);
  EXPECT_EQ(p.err.str(),
            "проба 115200 8N1\nпроба 115200 8E1\nпроба 115200 8O1\nпроба 9600 8N1\nпроба 9600 8E1\n"
            "модем ответил на 9600 8E1\n");
}

TEST(VeskctlProbeTest, SettingsTheDeviceRefusesAreSkippedAndTheModemsOwnAreUsed) {
  Probe p;
  p.line.parityRefused = true;
  // Each setting with parity is refused and skipped without counting as a try, so only 115200 and
  // 9600 without parity are tried. useSettings comes from the modem's codes (9600 even), not from
  // the line that answered.
  p.line.modem = {9600, Parity::NONE, 8, StopBits::ONE};  // what the line carries ...
  const ProbeResult r = p.Run();
  ASSERT_TRUE(r.answeredAt);
  EXPECT_EQ(r.tries, 2);  // 115200 and 9600 without parity
  EXPECT_EQ(*r.answeredAt, (LineSettings{9600, Parity::NONE, 8, StopBits::ONE}));
  // ... and what the modem says it listens with.
  EXPECT_EQ(*r.useSettings, (LineSettings{9600, Parity::EVEN, 8, StopBits::ONE}));
}

TEST(VeskctlProbeTest, NoiseKeepsATryGoingNoLongerThanTheShortWait) {
  Probe p;
  p.line.modem = {57600, Parity::NONE, 8, StopBits::ONE};  // a rate the modem cannot have
  // A thousand start bytes at 1 ms each would keep a try going for a second; the short wait must
  // end it sooner.
  p.line.noise = std::vector<uint8_t>(1000, 0x3C);         // start bytes, never a frame
  const ProbeResult r = p.Run();
  EXPECT_FALSE(r.answeredAt);
  EXPECT_EQ(r.tries, 24);
  for (size_t i = 1; i < p.line.tryStartMs.size(); ++i)
    EXPECT_LE(p.line.tryStartMs[i] - p.line.tryStartMs[i - 1], PROBE_WAIT_MS);
  const std::string err = p.err.str();
  EXPECT_EQ(err.substr(err.rfind("проба 1200 8O1\n")), "проба 1200 8O1\nмодем не ответил ни на одной скорости\n");
}

// Within a budget a try starts only while it can end in time: on a silent line 115200 and
// 9600 with each parity fit in the search's 2 s, with noise (each try its whole short wait)
// one try fewer; where the modem answers in time the budget changes nothing.
TEST(VeskctlProbeTest, BudgetEndsTheTriesThatCannotEndInTime) {
  struct Case {
    const char* what;
    LineSettings modem;
    std::vector<uint8_t> noise;
    int64_t budgetMs;
    int tries;
    bool found;
    int64_t elapsedMs;
    std::string lastLines;
  };
  const LineSettings nowhere{57600, Parity::NONE, 8, StopBits::ONE};
  // Silent: 6 tries take 1800 ms and a seventh would end at 2100, past 2000, so it is not started.
  // Noise: each try waits its whole short wait, so five fill the 2000 ms. Budget PROBE_WAIT_MS:
  // one silent try takes 300 ms and a second would not fit. Answers: 5 silent tries take 1500 ms,
  // then 14 answer bytes and 10 settings bytes at 1 ms each.
  const Case cases[] = {
      {"silent, the search's budget",
       nowhere,
       {},
       SEARCH_BUDGET_MS,
       6,
       false,
       1800,
       "проба 9600 8O1\nмодем не ответил на скоростях 115200, 9600\n"},
      {"noise, the search's budget", nowhere, std::vector<uint8_t>(1000, 0x3C), SEARCH_BUDGET_MS, 5, false, 2000,
       "проба 9600 8E1\nмодем не ответил на скоростях 115200, 9600\n"},
      {"silent, one try",
       nowhere,
       {},
       PROBE_WAIT_MS,
       1,
       false,
       300,
       "проба 115200 8N1\nмодем не ответил на скоростях 115200\n"},
      {"answers in time",
       {9600, Parity::ODD, 8, StopBits::ONE},
       {},
       SEARCH_BUDGET_MS,
       6,
       true,
       1500 + 14 + 10,
       "проба 9600 8O1\nмодем ответил на 9600 8O1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe p;
    p.line.modem = c.modem;
    p.line.noise = c.noise;
    const int64_t start = p.clock.NowMs();
    const ProbeResult r = p.Run(c.budgetMs);
    EXPECT_EQ(r.tries, c.tries);
    EXPECT_EQ(r.answeredAt.has_value(), c.found);
    // In these cases the budget counts as spent exactly when no setting answered.
    EXPECT_EQ(r.budgetSpent, !c.found);
    EXPECT_EQ(p.clock.NowMs() - start, c.elapsedMs);
    const std::string err = p.err.str();
    const size_t tail = err.rfind("проба ");
    EXPECT_EQ(tail == std::string::npos ? err : err.substr(tail), c.lastLines);
  }
}

TEST(VeskctlProbeTest, OrderFromTheSettingsAskedFor) {
  const LineSettings asked{38400, Parity::EVEN, 8, StopBits::ONE};
  // The asked setting comes first and is taken out of its usual place, so it appears once and
  // there are still 24 tries.
  const auto order = ProbeOrderFrom(asked);
  ASSERT_EQ(order.size(), 24u);
  EXPECT_EQ(order[0], asked);
  EXPECT_EQ(order[1], (LineSettings{115200, Parity::NONE, 8, StopBits::ONE}));
  EXPECT_EQ(std::count(order.begin(), order.end(), asked), 1);
  const LineSettings nine{9600, Parity::NONE, 9, StopBits::TWO};  // not among the tries: one more
  // A setting outside the standard list is added in front, giving 25, and the tries after it take
  // its stop bits (TWO).
  const auto more = ProbeOrderFrom(nine);
  ASSERT_EQ(more.size(), 25u);
  EXPECT_EQ(more[0], nine);
  EXPECT_EQ(more[1], (LineSettings{115200, Parity::NONE, 8, StopBits::TWO}));
}

TEST(VeskctlProbeTest, PortThatCannotBeOpenedEndsTheProbe) {
  VirtualClock clock;
  std::ostringstream err;
  CtlLog log(err);
  StreamStatusLine status(log, false);
  int opened = 0;
  // The failing open ends the probe: the factory is called once and no try is counted.
  const ProbeResult r = ProbeLine(
      L"COM9",
      [&] {
        ++opened;
        auto handle = MakeScriptedDevice(clock);
        handle.device->m_failOpen = true;
        return std::move(handle.owned);
      },
      ProbeOrder(StopBits::ONE), status, clock, nullptr);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(r.openFailure);
  EXPECT_EQ(r.tries, 0);
}

TEST(VeskctlProbeTest, ModemCodesToLineSettings) {
  // The codes are in the order baud, data bits, parity, stop bits. Baud 128 is 115200 and baud 1
  // is 1200; parity 1 is none and 4 is odd; data bits 2 is 9.
  EXPECT_EQ(LineSettingsOfModemCodes({128, 1, 1, 1}), (LineSettings{115200, Parity::NONE, 8, StopBits::ONE}));
  EXPECT_EQ(LineSettingsOfModemCodes({1, 2, 4, 2}), (LineSettings{1200, Parity::ODD, 9, StopBits::TWO}));
  // A baud code of 3, a parity code of 3, or fewer than four codes gives no settings.
  EXPECT_FALSE(LineSettingsOfModemCodes({3, 1, 1, 1}));
  EXPECT_FALSE(LineSettingsOfModemCodes({8, 1, 3, 1}));
  EXPECT_FALSE(LineSettingsOfModemCodes({8, 1, 1}));
}

}  // namespace
