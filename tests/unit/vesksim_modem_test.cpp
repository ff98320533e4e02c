// The virtual modem's side of the protocol, driven with bytes and injected time.
#include <gtest/gtest.h>

#include "protocol/frame.h"
#include "scripted_device.h"
#include "sim_modem.h"
#include "sim_options.h"

namespace {

// Microseconds in one millisecond. Every time given to the modem is in microseconds, so `20 * MS`
// is 20000 us.
constexpr int64_t MS = 1000;

// Each test edits `state` and `faults` first and then calls Make, which hands both to the SimModem
// constructor. Edits made after Make are not part of the constructor call.
struct SimFixture {
  // A coordinator with three routers. The first argument sets `coordinator` and the second sets
  // the router count, as the state tests check.
  SimState state = DefaultSimState(true, 3);
  SimFaults faults;
  // Every state passed to the save callback, in call order. Tests read it to learn whether a save
  // reached the callback and what it carried.
  std::vector<SimState> saves;
  // When false, the callback fails with an error text, like a state file that cannot be written.
  bool saveWorks = true;
  std::unique_ptr<SimModem> modem;

  SimModem& Make() {
    // The callback fills `*error` and returns false while saveWorks is off. Otherwise it records
    // the state and returns true.
    modem = std::make_unique<SimModem>(state, faults, 0, [this](const SimState& s, std::string* error) {
      if (!saveWorks) {
        *error = "disk full";
        return false;
      }
      saves.push_back(s);
      return true;
    });
    return *modem;
  }
  // Sends a request at `atUs` and returns everything due by `untilUs`.
  std::vector<uint8_t> Ask(const std::vector<uint8_t>& frame, int64_t atUs = 0, int64_t untilUs = 10000 * MS) {
    // Receive stamps the bytes with `atUs`, and TakeOutput returns only what is due by `untilUs`.
    // The ten-second default therefore also collects late answers, such as the second leave answer
    // at 300 ms.
    modem->Receive(frame.data(), frame.size(), atUs);
    return modem->TakeOutput(untilUs);
  }
};

// One read command and its whole expected answer frame, in hex.
struct ReadCase {
  uint8_t code;
  std::string answer;
};

// Each read without a payload is answered from the fixture's state. The black list is filled
// before Make so that its answer carries two entries.
TEST(SimModemTest, AnswersEveryReadWithTheStatesBytes) {
  SimFixture f;
  f.state.network.blackList = {0x1234, 0x0005};
  f.Make();
  const ReadCase cases[] = {
      {CMD_SERIAL_NUMBER, "3C 4A 09 31 30 30 30 30 30 30 30 31 73 3E"},
      {CMD_MAC_ADDRESS, "3C 49 08 00 1B C5 0C 60 00 00 01 F2 3E"},
      {CMD_SOFTWARE_VERSION, "3C 4F 04 01 04 02 11 5D 3E"},
      {CMD_HARDWARE_VERSION, "3C 50 07 02 04 01 00 00 01 12 43 3E"},
      {CMD_PAN_ID, "3C 43 02 1A 2B 70 3E"},
      {CMD_CHANNEL_LIST, "3C 44 04 07 FF F8 00 40 3E"},
      {CMD_DEVICE_TYPE, "3C 48 01 00 49 3E"},
      {CMD_PORT_SETTINGS, "3C 42 05 80 01 01 01 0A CC 3E"},
      {CMD_CURRENT_CHANNEL, "3C 51 01 0B 5B 3E"},
      {CMD_NETWORK_STATUS, "3C 56 01 09 5E 3E"},
      {CMD_NETWORK_ADDRESS, "3C 52 02 00 00 50 3E"},
      {CMD_PARENT_ADDRESS, "3C 53 02 FF FF 51 3E"},
      {CMD_PARENT_MAC, "3C 55 08 FF FF FF FF FF FF FF FF 5D 3E"},
      {CMD_COORDINATOR_MAC, "3C 54 08 00 1B C5 0C 60 00 00 01 EF 3E"},
      {CMD_NEIGHBOUR_COUNT, "3C 57 01 03 55 3E"},
      {CMD_BLACK_LIST, "3C 58 05 02 12 34 00 05 7C 3E"},
  };
  // `int(c.code)` prints the failing code as a number rather than as a character.
  for (const auto& c : cases) EXPECT_EQ(Hex(f.Ask(Frame(c.code))), c.answer) << int(c.code);
}

// A set command changes Working at once. Saved keeps the default PAN id 0x1a2b until CMD_SAVE
// calls the callback, which receives the working state.
TEST(SimModemTest, SetCommandsChangeTheWorkingSettingsAndOnlyTheSaveStoresThem) {
  SimFixture f;
  f.Make();
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_PAN_ID, {0x12, 0x34}))), "3C 43 01 00 42 3E");
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_CHANNEL_LIST, {0x00, 0x00, 0x08, 0x00}))), "3C 44 01 00 45 3E");
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_PORT_SETTINGS, {8, 1, 1, 1, 100}))), "3C 42 01 00 43 3E");
  EXPECT_EQ(f.modem->Working().panId, 0x1234);
  // 0x800 is ChannelBit(1), the lowest channel of the mask.
  EXPECT_EQ(f.modem->Working().channelMask, 0x800u);
  EXPECT_EQ(f.modem->Working().uart, (SimInterface{8, 1, 1, 1, 100}));
  // Nothing has been saved yet, so the callback has not been called.
  EXPECT_TRUE(f.saves.empty());
  EXPECT_EQ(f.modem->Saved().panId, 0x1a2b);

  EXPECT_EQ(Hex(f.Ask(Frame(CMD_SAVE))), "3C 41 01 00 40 3E");
  ASSERT_EQ(f.saves.size(), 1u);
  EXPECT_EQ(f.saves[0], f.modem->Working());
  EXPECT_EQ(f.modem->Saved(), f.modem->Working());
}

TEST(SimModemTest, RefusesValuesARealModemRefuses) {
  SimFixture f;
  f.Make();
  // The mask read big-endian here is 0 and then 0x08000000, a bit above CHANNEL_MASK_ALL
  // (0x7FFF800). Both are refused.
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_CHANNEL_LIST, {0, 0, 0, 0}))), "3C 44 01 01 44 3E");
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_CHANNEL_LIST, {0x08, 0, 0, 0}))), "3C 44 01 01 44 3E");
  // Baud code 3 has no rate (BaudRateOfCode(3) is 0), so the port settings are refused.
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_PORT_SETTINGS, {3, 1, 1, 1, 10}))), "3C 42 01 01 42 3E");
  // After refusals, the working state still equals the state the modem was built from.
  EXPECT_EQ(f.modem->Working(), f.state);
}

TEST(SimModemTest, AFailingSaveKeepsTheEepromAsItWas) {
  // A save fails in two ways. With viaOption true, the saveFails fault is set and the callback
  // would succeed. With viaOption false, the fault is off and the callback itself fails.
  for (const bool viaOption : {true, false}) {
    SimFixture f;
    f.faults.saveFails = viaOption;
    f.saveWorks = viaOption;  // the other case: the state file cannot be written
    f.Make();
    f.Ask(Frame(CMD_PAN_ID, {0x00, 0x01}));
    EXPECT_EQ(Hex(f.Ask(Frame(CMD_SAVE))), "3C 41 01 01 41 3E");
    // On the fault path the callback is never reached, and on the other path it stores nothing, so
    // `saves` stays empty either way.
    EXPECT_TRUE(f.saves.empty());
    EXPECT_EQ(f.modem->Saved().panId, 0x1a2b);
  }
}

// One request schedules 25 routers as fragments of 10, 10 and 5 entries. The first is due at once
// and the next two follow at 20 ms and 40 ms.
TEST(SimModemTest, InfoTableComesInFragmentsOfTenAfterOneRequest) {
  SimFixture f;
  f.state.routers = GeneratedRouters(25);
  f.Make();
  // Five bytes is the whole request, since a frame without payload is five bytes long.
  f.modem->Receive(Frame(CMD_INFO_TABLE).data(), 5, 0);
  const auto first = f.modem->TakeOutput(0);
  // 249 bytes: ten 24-byte entries (240), four bytes of fragment header and five framing bytes.
  ASSERT_EQ(first.size(), 5u + 4 + 240);
  EXPECT_EQ(Hex({first.begin(), first.begin() + 7}), "3C C5 F4 00 19 01 03");
  // Entry 0: serial, MAC, address 0001, parent 0000, restart reason 0.
  EXPECT_EQ(Hex({first.begin() + 7, first.begin() + 31}),
            "32 30 30 30 30 30 30 30 31 00 1B C5 0C 61 00 00 01 00 01 00 00 00 00 00");
  // Nothing is due before 20 ms, and at 20 ms the whole second fragment of ten entries arrives.
  EXPECT_TRUE(f.modem->TakeOutput(19 * MS).empty());
  EXPECT_EQ(f.modem->TakeOutput(20 * MS).size(), 249u);
  const auto third = f.modem->TakeOutput(40 * MS);
  // The last fragment carries the remaining five entries, 5 x 24 = 120 bytes.
  ASSERT_EQ(third.size(), 5u + 4 + 120);
  EXPECT_EQ(Hex({third.begin(), third.begin() + 7}), "3C C5 7C 00 19 03 03");
  // After the last fragment nothing more is scheduled.
  EXPECT_FALSE(f.modem->NextWakeUs().has_value());
}

// An empty table still gets one answer. With dropFragment = 2, the second of the two fragments for
// 20 routers is never sent. A request with payload 01 empties the working routers.
TEST(SimModemTest, EmptyTableAndDroppedFragmentAndClear) {
  SimFixture f;
  f.state.routers.clear();
  f.Make();
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_INFO_TABLE))), "3C C5 04 00 00 01 01 C1 3E");

  SimFixture g;
  g.state.routers = GeneratedRouters(20);
  g.faults.dropFragment = 2;
  g.Make();
  EXPECT_EQ(g.Ask(Frame(CMD_INFO_TABLE)).size(), 249u);  // only the first of two fragments

  EXPECT_EQ(Hex(g.Ask(Frame(CMD_INFO_TABLE, {0x01}))), "3C C5 01 00 C4 3E");
  EXPECT_TRUE(g.modem->Working().routers.empty());
}

// The payload is the sequence byte and then the serial, padded with zeros or cut to ten bytes in
// all. A nine-character serial fills it exactly, so the frame is 15 bytes.
std::vector<uint8_t> LeaveRequest(const std::string& serial, uint8_t sequence = 1) {
  std::vector<uint8_t> payload{sequence};
  for (char c : serial) payload.push_back(static_cast<uint8_t>(c));
  payload.resize(10, 0);
  return Frame(CMD_LEAVE_NET, payload);
}

// A listed router gets two answers, the second 300 ms after the first. Then it is gone from the
// working list.
TEST(SimModemTest, LeaveNetAnswersTwiceAndExcludesTheRouter) {
  SimFixture f;
  f.Make();
  f.modem->Receive(LeaveRequest("200000002").data(), 15, 0);
  const auto first = f.modem->TakeOutput(0);
  // The first answer echoes the sequence and serial, followed by result 01.
  EXPECT_EQ(Hex(first), Hex(Frame(0xCA, Concat({{0x01}, {'2', '0', '0', '0', '0', '0', '0', '0', '2'}, {0x01}}))));
  EXPECT_TRUE(f.modem->TakeOutput(299 * MS).empty());
  const auto second = f.modem->TakeOutput(300 * MS);
  // 16 bytes is five framing bytes plus sequence, nine serial characters and the result. Byte 13
  // is the result: three header bytes, then the ten bytes of sequence and serial.
  ASSERT_EQ(second.size(), 16u);
  EXPECT_EQ(second[13], 0x02);
  ASSERT_EQ(f.modem->Working().routers.size(), 2u);
  // The middle router 200000002 is removed, so 200000003 moves to index 1.
  EXPECT_EQ(f.modem->Working().routers[1].serialNumber, "200000003");
}

TEST(SimModemTest, LeaveNetResults) {
  struct Case {
    std::string serial;
    std::string option;  // --leave-result, empty: the modem's own judgement
    std::vector<uint8_t> results;
    size_t routersLeft;
  };
  // An unknown serial gets a single 0x80 answer. An option sets each answer's result, and among
  // these cases only the pair 1,2 removes the router.
  const Case cases[] = {
      {"999999999", "", {0x80}, 3},          {"200000001", "0x22", {0x22}, 3},      {"200000001", "4", {0x04}, 3},
      {"200000001", "1,8", {0x01, 0x08}, 3}, {"200000001", "1,2", {0x01, 0x02}, 2}, {"200000001", "1", {0x01}, 3},
  };
  for (const auto& c : cases) {
    SimFixture f;
    if (!c.option.empty()) ParseLeaveResult(c.option, f.faults);
    f.Make();
    const auto out = f.Ask(LeaveRequest(c.serial));
    // Two results give two 16-byte answers, and both fall within Ask's ten seconds.
    ASSERT_EQ(out.size(), 16u * c.results.size()) << c.option;
    for (size_t i = 0; i < c.results.size(); ++i) EXPECT_EQ(out[16 * i + 13], c.results[i]) << c.option;
    EXPECT_EQ(f.modem->Working().routers.size(), c.routersLeft) << c.option;
  }
}

std::vector<uint8_t> BridgeRequest(const std::string& sn1, const std::string& sn2) {
  // The two serials are placed back to back, with no separator or padding.
  std::vector<uint8_t> payload(sn1.begin(), sn1.end());
  payload.insert(payload.end(), sn2.begin(), sn2.end());
  return Frame(CMD_BRIDGE, payload);
}

TEST(SimModemTest, BridgeAndNetStartResults) {
  SimFixture f;
  f.Make();
  // 200000003 is one of the three default routers, while 299999999 is not on the list. The same
  // serial twice gets its own result.
  EXPECT_EQ(Hex(f.Ask(BridgeRequest("100000001", "200000003"))), "3C CC 01 01 CC 3E");
  EXPECT_EQ(Hex(f.Ask(BridgeRequest("100000001", "100000001"))), "3C CC 01 02 CF 3E");
  EXPECT_EQ(Hex(f.Ask(BridgeRequest("100000001", "299999999"))), "3C CC 01 80 4D 3E");
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_NET_START))), "3C CB 01 04 CE 3E");

  SimFixture forced;
  // Forced results replace the modem's own judgement for bridge and net start.
  forced.faults.bridgeResult = 4;
  forced.faults.netStartResult = 0;
  forced.Make();
  EXPECT_EQ(Hex(forced.Ask(BridgeRequest("100000001", "200000003"))), "3C CC 01 04 C9 3E");
  EXPECT_EQ(Hex(forced.Ask(Frame(CMD_NET_START))), "3C CB 01 00 CA 3E");

  SimFixture router;
  // A router state with no routers of its own. Net start is answered with a different result and
  // leaves status 2 unchanged.
  router.state = DefaultSimState(false, 0);
  router.state.network.status = 2;
  router.Make();
  EXPECT_EQ(Hex(router.Ask(Frame(CMD_NET_START))), "3C CB 01 01 CB 3E");
  EXPECT_EQ(router.modem->Working().network.status, 2);
}

TEST(SimModemTest, BrokenAndUnknownRequestsGetDeviceError) {
  SimFixture f;
  f.Make();
  // A broken frame and a wrong payload length get the same device-error answer. An unknown command
  // gets a different status byte.
  EXPECT_EQ(Hex(f.Ask({0x3C, 0x0A, 0x00, 0x0B, 0x3E})), "3C 4B 01 00 4A 3E");            // wrong checksum
  EXPECT_EQ(Hex(f.Ask({0x3C, 0x0A, 0x00, 0x0A, 0x3C})), "3C 4B 01 00 4A 3E");            // wrong end byte
  EXPECT_EQ(Hex(f.Ask(Frame(0x55))), "3C 4B 01 40 0A 3E");                               // unknown command
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_PAN_ID, {0x01}))), "3C 4B 01 00 4A 3E");                 // wrong length
  // The leading 0x00 is skipped, and the frame after it begins its answer like the serial-number
  // answer above.
  EXPECT_EQ(Hex(f.Ask({0x00, 0x3C, 0x0A, 0x00, 0x0A, 0x3E})).substr(0, 8), "3C 4A 09");  // noise skipped
}

TEST(SimModemTest, ARequestSplitAcrossReadsIsAssembled) {
  SimFixture f;
  f.Make();
  const auto request = Frame(CMD_DEVICE_TYPE);
  // The two reads, 5 ms apart, join into one five-byte request.
  f.modem->Receive(request.data(), 2, 0);
  f.modem->Receive(request.data() + 2, 3, 5 * MS);
  EXPECT_EQ(Hex(f.modem->TakeOutput(5 * MS)), "3C 48 01 00 49 3E");
  // Half a frame forgotten after a second of silence.
  f.modem->Receive(request.data(), 3, 10 * MS);
  // The three bytes from 10 ms are dropped after more than a second of silence. The full frame at
  // 1100 ms therefore parses on its own instead of being appended to them.
  f.modem->Receive(request.data(), 5, 1100 * MS);
  EXPECT_EQ(Hex(f.modem->TakeOutput(1100 * MS)), "3C 48 01 00 49 3E");
}

TEST(SimModemTest, FaultsShapeTheAnswers) {
  SimFixture silent;
  // Only the listed code goes unanswered, and other reads are still answered.
  silent.faults.silentCodes = {CMD_MAC_ADDRESS};
  silent.Make();
  EXPECT_TRUE(silent.Ask(Frame(CMD_MAC_ADDRESS)).empty());
  EXPECT_FALSE(silent.Ask(Frame(CMD_SERIAL_NUMBER)).empty());

  SimFixture delayed;
  delayed.faults.delayMs = 700;
  delayed.Make();
  delayed.modem->Receive(Frame(CMD_DEVICE_TYPE).data(), 5, 100 * MS);
  // A request at 100 ms with a 700 ms delay is answered at 100 + 700 = 800 ms.
  EXPECT_EQ(delayed.modem->NextWakeUs(), 800 * MS);
  EXPECT_TRUE(delayed.modem->TakeOutput(799 * MS).empty());
  EXPECT_EQ(Hex(delayed.modem->TakeOutput(800 * MS)), "3C 48 01 00 49 3E");

  SimFixture noisy;
  noisy.faults.noiseBytes = 3;
  noisy.faults.badChecksum = true;
  noisy.faults.eventBefore[CMD_DEVICE_TYPE] = {EVENT_DEVICE_START, 16};
  noisy.Make();
  // The expected output is the injected event, then three noise bytes, then the device-type
  // answer. The answer's checksum byte differs from the one the earlier tests expect.
  EXPECT_EQ(Hex(noisy.Ask(Frame(CMD_DEVICE_TYPE))), "3C 4D 01 10 5C 3E 00 FF 55 3C 48 01 00 B6 3E");
}

TEST(SimModemTest, PeriodicEventsGoInTurn) {
  SimFixture f;
  f.faults.eventEveryMs = 100;
  f.faults.periodicEvents = {{EVENT_DEVICE_START, 16}, {EVENT_DEVICE_ERROR, 8}};
  f.Make();
  // The first periodic event is due one period after start.
  EXPECT_EQ(f.modem->NextWakeUs(), 100 * MS);
  EXPECT_TRUE(f.modem->TakeOutput(99 * MS).empty());
  EXPECT_EQ(Hex(f.modem->TakeOutput(100 * MS)), "3C 4D 01 10 5C 3E");
  // By 300 ms two events are due, at 200 ms and 300 ms. The list is taken in turn, so the error
  // event comes before the second start event.
  EXPECT_EQ(Hex(f.modem->TakeOutput(300 * MS)), "3C 4B 01 08 42 3E 3C 4D 01 10 5C 3E");
  EXPECT_EQ(f.modem->NextWakeUs(), 400 * MS);
}

TEST(SimModemTest, DeafOnlyWhenTheSavedInterfaceDiffersFromThePcLine) {
  SimFixture f;
  f.Make();
  // Deafness compares the saved interface with the rate and flag given here. A changed but unsaved
  // interface does not count.
  f.modem->SetPcLine(115200, false);
  f.Ask(Frame(CMD_PORT_SETTINGS, {8, 1, 1, 2, 10}));  // 9600, two stop bits: changed, not saved
  EXPECT_FALSE(f.modem->IsDeaf());
  EXPECT_EQ(Hex(f.Ask(Frame(CMD_SAVE))), "3C 41 01 00 40 3E");
  EXPECT_TRUE(f.modem->IsDeaf());
  // While deaf, a request gets no answer at all.
  EXPECT_TRUE(f.Ask(Frame(CMD_SERIAL_NUMBER)).empty());
  f.modem->SetPcLine(9600, false);
  // Matching the rate alone is not enough. The modem answers again only when the flag also
  // matches, as the next call shows.
  EXPECT_TRUE(f.Ask(Frame(CMD_SERIAL_NUMBER)).empty());
  f.modem->SetPcLine(9600, true);
  EXPECT_FALSE(f.Ask(Frame(CMD_SERIAL_NUMBER)).empty());
}

TEST(SimModemTest, LineRatePacesBothDirectionsAtTheInterfaceRate) {
  SimFixture f;
  f.state.uart.baud = 8;  // 9600 baud, 8N1: 10 bits, 1041.67 us per byte
  f.faults.lineRate = true;
  f.Make();
  f.modem->Receive(Frame(CMD_DEVICE_TYPE).data(), 5, 0);
  // The request is complete when its fifth byte has been clocked in, at 5208.3 us.
  EXPECT_TRUE(f.modem->TakeOutput(5207).empty());
  // Five bytes at 1041.67 us each end at 5208.33 us, and the wake time is the whole microsecond
  // 5208.
  EXPECT_EQ(f.modem->NextWakeUs(), 5208);
  EXPECT_EQ(f.modem->TakeOutput(5208).size(), 1u);
  // The first answer byte leaves at 5208, and the next is due at 5208 + 1041.67 = 6249.67, given
  // as 6249.
  EXPECT_EQ(f.modem->NextWakeUs(), 6249);
  // The answer's six bytes leave at 5208 and then every 1041.67 us: 6249, 7291, 8333, 9374, 10416.
  EXPECT_EQ(f.modem->TakeOutput(9373).size(), 3u);
  EXPECT_EQ(f.modem->TakeOutput(9374).size(), 1u);
  EXPECT_EQ(f.modem->TakeOutput(10415).size(), 0u);
  EXPECT_EQ(f.modem->TakeOutput(10416).size(), 1u);
  // All six bytes are out, so nothing is scheduled.
  EXPECT_FALSE(f.modem->NextWakeUs().has_value());
}

TEST(SimModemTest, LineRateKeepsTheExactRateOverALongRun) {
  SimFixture f;  // 115200 baud, 8N1: 86.8 us per byte, not a whole number
  f.faults.lineRate = true;
  // At 115200 baud, 10 bits per byte gives 11520 bytes a second. 1921 six-byte events are more
  // than that, so the burst is still sending at one second.
  f.faults.burstCount = 1921;  // one second of the line is 11520 bytes, 1920 events
  f.Make();
  f.modem->StartBurst(0);
  // Byte n leaves at n x 1000000 / 11520 us, so bytes 0 to 11519 are out before 1000000 us and
  // byte 11520 leaves exactly then.
  EXPECT_EQ(f.modem->TakeOutput(999999).size(), 11520u);
  EXPECT_EQ(f.modem->TakeOutput(1000000).size(), 1u);
}

TEST(SimModemTest, BurstSendsItsEventsInTurnBackToBackAndCountsThem) {
  SimFixture f;
  f.faults.lineRate = true;
  f.faults.burstCount = 3;
  f.faults.periodicEvents = {{EVENT_DEVICE_START, 16}, {EVENT_DEVICE_ERROR, 8}};
  f.Make();
  // Before StartBurst, periodicEvents alone sends nothing and schedules nothing here.
  EXPECT_FALSE(f.modem->BurstRunning());
  EXPECT_TRUE(f.modem->TakeOutput(1000 * MS).empty());
  EXPECT_FALSE(f.modem->NextWakeUs().has_value());

  f.modem->StartBurst(1000 * MS);
  EXPECT_TRUE(f.modem->BurstRunning());
  EXPECT_EQ(f.modem->NextWakeUs(), 1000 * MS);
  // Eighteen bytes of 86.8 us each: the last one leaves 17 x 86.8 us after the first.
  EXPECT_EQ(Hex(f.modem->TakeOutput(1001474)), "3C 4D 01 10 5C 3E 3C 4B 01 08 42 3E 3C 4D 01 10 5C");
  EXPECT_EQ(f.modem->BurstEventsSent(), 2);
  EXPECT_TRUE(f.modem->BurstRunning());
  EXPECT_EQ(Hex(f.modem->TakeOutput(1001475)), "3E");
  EXPECT_EQ(f.modem->BurstEventsSent(), 3);
  EXPECT_FALSE(f.modem->BurstRunning());
  EXPECT_FALSE(f.modem->NextWakeUs().has_value());

  // The next burst goes on with the turn where the last one left it.
  f.modem->StartBurst(2000 * MS);
  // The first burst ended on a start event, so this one begins with the error event.
  EXPECT_EQ(Hex(f.modem->TakeOutput(3000 * MS)), "3C 4B 01 08 42 3E 3C 4D 01 10 5C 3E 3C 4B 01 08 42 3E");
  EXPECT_EQ(f.modem->BurstEventsSent(), 6);
}

TEST(SimModemTest, RestartReloadsTheEepromAndReportsDeviceStart) {
  SimFixture f;
  f.Make();
  f.Ask(Frame(CMD_PAN_ID, {0x00, 0x07}));
  f.modem->Restart(0, 0);
  // A restart sends a device-start event and takes the working state back from Saved, so the
  // unsaved PAN id is lost.
  EXPECT_EQ(Hex(f.modem->TakeOutput(0)), "3C 4D 01 00 4C 3E");
  EXPECT_EQ(f.modem->Working().panId, 0x1a2b);
}

}  // namespace
