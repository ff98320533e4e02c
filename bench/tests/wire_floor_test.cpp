// The floor of an operation from its trace: frames both ways at the line rate, the pauses of a
// sequence and the modem's own waits.
#include <gtest/gtest.h>

#include "wire_floor.h"

namespace {

// Character time is bits per character over the baud rate: 8N1 sends a start bit, eight data bits
// and one stop bit, so 10/9600 s, about 1.04 ms.
constexpr double C9600 = 10.0 / 9600;      // one character at 9600 baud, 8N1
constexpr double C115200 = 10.0 / 115200;  // ... at 115200 baud

TraceFrame Sent(size_t n) { return {true, std::vector<uint8_t>(n, 0x00)}; }
TraceFrame Received(size_t n) { return {false, std::vector<uint8_t>(n, 0x00)}; }
// A request is a sent frame that starts with 0x3C and the command code, so n must be at least 2.
TraceFrame Request(uint8_t code, size_t n) {
  TraceFrame f = Sent(n);
  f.bytes[0] = 0x3C;
  f.bytes[1] = code;
  return f;
}

// Only the lines whose hex bytes follow "> " or "< " become frames. "> not hex" and ">3C" (no
// space) are skipped.
TEST(ParseTraceTest, TakesTheFramesInOrderAndSkipsEverythingElse) {
  const std::string trace =
      "Порт COM31 открыт\n"
      "чтение серийного номера\n"
      "> 3C 0A 00 0A 3E\n"
      "< 3C 4A 09 31 30 30 30 30 30 30 30 31 73 3E\n"
      "< 00 FF\n"
      "> not hex\n"
      ">3C\n"
      "< 3C 4D 01 10 5C 3E\n";
  const auto frames = ParseTrace(trace);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0].sent);
  EXPECT_EQ(frames[0].bytes, (std::vector<uint8_t>{0x3C, 0x0A, 0x00, 0x0A, 0x3E}));
  EXPECT_FALSE(frames[1].sent);
  EXPECT_EQ(frames[1].bytes.size(), 14u);
  EXPECT_EQ(frames[2].bytes, (std::vector<uint8_t>{0x00, 0xFF}));  // noise counts: it was on the wire
  EXPECT_EQ(frames[3].bytes.size(), 6u);
}

// The expected Floor for one trace. The floor's total seconds is wire plus pauses plus modem time.
struct FloorCase {
  const char* name;
  std::vector<TraceFrame> frames;
  LineFormat line;
  bool sequence;
  double seconds, wire, pauses, modem;
  int commands, replies;
};

// The first case has 5+14+5+13 = 37 characters at 9600 baud, plus 0.2 s of pauses over its two
// commands. The second case sends 11 characters at 115200 baud as one command, so it has no pause.
TEST(ComputeFloorTest, Cases) {
  // For LEAVE NET, the first 16-character reply passes within the 300 ms wait, so the modem term
  // is 0.3 s less that reply's time. For INFO TABLE, a 249-character fragment takes about 21.6 ms,
  // longer than the 20 ms wait, so nothing is added. A 10-character fragment takes about 0.87 ms,
  // so the wait adds 0.020 s less that time.
  const FloorCase cases[] = {
      {"two reads of a sequence: a pause after each, the last included",
       {Request(0x0A, 5), Received(14), Request(0x09, 5), Received(13)},
       {9600, 10},
       true,
       37 * C9600 + 0.2,
       37 * C9600,
       0.2,
       0,
       2,
       2},
      {"a single command: no pause",
       {Request(0x8B, 5), Received(6)},
       {115200, 10},
       false,
       11 * C115200,
       11 * C115200,
       0,
       0,
       1,
       1},
      {"two stop bits make a character of 11 bits",
       {Request(0x8B, 5), Received(6)},
       {9600, 11},
       false,
       11 * 11.0 / 9600,
       11 * 11.0 / 9600,
       0,
       0,
       1,
       1},
      {"LEAVE NET: the second reply comes 300 ms after the request",
       {Request(0x8A, 15), Received(16), Received(16)},
       {115200, 10},
       false,
       15 * C115200 + 0.3 + 16 * C115200,
       47 * C115200,
       0,
       0.3 - 16 * C115200,
       1,
       2},
      {"INFO TABLE: fragments back to back when the line is slower than the modem's 20 ms",
       {Request(0x85, 5), Received(249), Received(249), Received(129)},
       {115200, 10},
       false,
       632 * C115200,
       632 * C115200,
       0,
       0,
       1,
       3},
      {"INFO TABLE: the modem's 20 ms between short fragments",
       {Request(0x85, 5), Received(10), Received(10)},
       {115200, 10},
       false,
       5 * C115200 + 0.020 + 10 * C115200,
       25 * C115200,
       0,
       0.020 - 10 * C115200,
       1,
       2},
      {"nothing exchanged", {}, {9600, 10}, true, 0, 0, 0, 0, 0, 0},
  };
  for (const FloorCase& c : cases) {
    FloorRules rules;
    rules.pauseAfterEachCommand = c.sequence;
    // The 300 ms and 20 ms the cases expect come from VesksimModemWait.
    rules.modemWaitSeconds = VesksimModemWait;
    const Floor floor = ComputeFloor(c.frames, c.line, rules);
    EXPECT_NEAR(floor.seconds, c.seconds, 1e-12) << c.name;
    EXPECT_NEAR(floor.wireSeconds, c.wire, 1e-12) << c.name;
    EXPECT_NEAR(floor.pauseSeconds, c.pauses, 1e-12) << c.name;
    EXPECT_NEAR(floor.modemSeconds, c.modem, 1e-12) << c.name;
    EXPECT_EQ(floor.commands, c.commands) << c.name;
    EXPECT_EQ(floor.replies, c.replies) << c.name;
  }
}

// Only sent frames count toward bytesSent (5+5 = 10), and only received frames toward
// bytesReceived (14+13 = 27).
TEST(ComputeFloorTest, CountsTheBytesOfEachDirection) {
  const Floor floor = ComputeFloor({Request(0x0A, 5), Received(14), Request(0x09, 5), Received(13)}, {115200, 10}, {});
  EXPECT_EQ(floor.bytesSent, 10u);
  EXPECT_EQ(floor.bytesReceived, 27u);
}

}  // namespace
