#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "client_fixture.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

const std::vector<uint8_t> kSerialPayload = {'0', '1', '2', '3', '4', '5', '6', '7', '8'};

}  // namespace

// One case of the response receiver: what the modem sends, what the wait sees.
struct ReceiverCase {
  const char* name;
  std::vector<uint8_t> line;
  int result;
  std::vector<uint8_t> buffer;  // expected start of the buffer (rest zero)
  std::wstring startEvent;
  std::wstring errorEvent;
};

class ReceiverTest : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(ReceiverTest, WaitsForTheExpectedFrame) {
  const ReceiverCase& c = GetParam();
  ClientFixture f;
  f.device->Feed(c.line);
  std::array<uint8_t, RESPONSE_BUFFER_SIZE + 8> area{};  // 8 guard bytes after the buffer
  const int result = f.client->WaitResponse(area.data(), RESPONSE_BUFFER_SIZE, 0x4A);
  EXPECT_EQ(result, c.result);
  std::vector<uint8_t> expected = c.buffer;
  expected.resize(area.size(), 0);
  EXPECT_EQ(Hex(std::vector<uint8_t>(area.begin(), area.end())), Hex(expected));
  EXPECT_EQ(f.info.m_lastStartEvent, c.startEvent);
  EXPECT_EQ(f.info.m_lastErrorEvent, c.errorEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiverTest,
    ::testing::Values(
        ReceiverCase{"Response", Frame(0x4A, kSerialPayload), 0, kSerialPayload, L"", L""},
        ReceiverCase{"NoiseBeforeStart", Concat({{0x00, 0xFF, 0x3E, 0x4A}, Frame(0x4A, {1, 2})}), 0, {1, 2}, L"", L""},
        ReceiverCase{"WrongChecksumAccepted", {0x3C, 0x4A, 0x02, 0x01, 0x02, 0x99, 0x3E}, 0, {1, 2}, L"", L""},
        ReceiverCase{"ZeroLength", {0x3C, 0x4A, 0x00, 0x4A, 0x3E}, 0, {}, L"", L""},
        ReceiverCase{"WrongEndByteDropsFrame",
                     Concat({{0x3C, 0x4A, 0x01, 0x07, 0x4C, 0x00}, Frame(0x4A, {9})}),
                     0,
                     {9},
                     L"",
                     L""},
        ReceiverCase{"StartEventThenResponse",
                     Concat({Frame('M', {16}), Frame(0x4A, {5, 6})}),
                     0,
                     {5, 6},
                     L"перезапуск при контроле сетевой активности",
                     L""},
        ReceiverCase{"StartEventThenEmptyResponse",
                     Concat({Frame('M', {16}), Frame(0x4A)}),
                     0,
                     {},
                     L"перезапуск при контроле сетевой активности",
                     L""},
        ReceiverCase{"DeviceErrorEndsWait",
                     Concat({Frame('K', {8}), Frame(0x4A, {1})}),
                     1,
                     {8},
                     L"",
                     L"нет ответа от координатора"},
        ReceiverCase{"PayloadLongerThanBuffer", Concat({Frame(0x4A, std::vector<uint8_t>(40, 0x77)), Frame(0x4A, {1})}),
                     0, std::vector<uint8_t>(RESPONSE_BUFFER_SIZE, 0x77), L"", L""},
        ReceiverCase{"ForeignCodeIgnored", Concat({Frame(0x49, {1, 2, 3}), Frame(0x4A, {4})}), 0, {4}, L"", L""},
        // A dropped frame leaves nothing behind: bytes the next frame does not carry stay zero.
        ReceiverCase{"DroppedFrameLeavesNoPayloadBehind",
                     Concat({{0x3C, 0x4A, 0x03, 0x07, 0x08, 0x09, 0x43, 0x00}, Frame(0x4A, {1})}),
                     0,
                     {1},
                     L"",
                     L""},
        ReceiverCase{"EmptyStartEventAfterADroppedFrame",
                     Concat({{0x3C, 0x4A, 0x01, 0x04, 0x4F, 0x3C}, Frame('M'), Frame(0x4A, {2})}),
                     0,
                     {2},
                     L"общий сброс (не детализированный)",
                     L""},
        ReceiverCase{"StartAndEndBytesInsideThePayloadAreData",
                     Frame(0x4A, {0x3C, 0x3E, 0x3C, 0x4A, 0x00, 0x4A, 0x3E}),
                     0,
                     {0x3C, 0x3E, 0x3C, 0x4A, 0x00, 0x4A, 0x3E},
                     L"",
                     L""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(WaitResponseTest, SilentModemTimesOutWithProgressAndPause) {
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);

  // Idle reads take 300 ms: the second second of silence begins to show at 1.2 s,
  // the time-out is noticed at 2.1 s, and the wait returns 600 ms after it.
  std::vector<std::pair<int64_t, std::wstring>> seen;
  for (const auto& e : f.status.Entries()) seen.emplace_back(e.atMs - start, e.text);
  const std::vector<std::pair<int64_t, std::wstring>> expected = {
      {1200, L"ожидание ответа 99 %"},
      {1500, L"ожидание ответа 99 %"},
      {1800, L"ожидание ответа 99 %"},
      {2100, L"таймаут ожидания ответа..."},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(f.clock.NowMs() - start, 2700);
}

TEST(WaitResponseTest, NoiseDoesNotExtendTheWaitButAForeignFrameRestartsIt) {
  {
    ClientFixture f;
    const int64_t start = f.clock.NowMs();
    f.device->Feed({0x11, 0x22, 0x3C}, start + 1500);  // noise and a lone '<'
    uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
    EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
    EXPECT_EQ(f.status.Entries().back().atMs - start, 2100);
  }
  {
    ClientFixture f;
    const int64_t start = f.clock.NowMs();
    f.device->Feed(Frame(0x43, {0x12, 0x34}), start + 1500);
    uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
    EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
    // The frame ended at 1.5 s: a full two seconds from there, noticed on a 300 ms read.
    EXPECT_EQ(f.status.Last(), L"таймаут ожидания ответа...");
    EXPECT_EQ(f.status.Entries().back().atMs - start, 3600);
    EXPECT_EQ(buffer[0], 0) << "an ignored frame leaves no payload behind";
  }
}

namespace {

// The bytes of a frame, each `gapMs` after the one before, the '<' at once. Only the bytes after
// the '<' restart the time-out, so the code must come within the first two seconds.
void FeedSlowly(ScriptedDevice& device, const std::vector<uint8_t>& frame, int64_t startMs, int64_t gapMs) {
  for (size_t i = 0; i < frame.size(); ++i) device.Feed({frame[i]}, startMs + gapMs * static_cast<int64_t>(i));
}

}  // namespace

TEST(WaitResponseTest, EachByteOfAFrameRestartsTheTimeout) {
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  // Eight bytes 500 ms apart: the frame ends after 3.5 s, past the 2 s time-out that its bytes
  // kept restarting (and within the wait's bound of twice the time-out).
  FeedSlowly(*f.device, Frame(0x4A, {1, 2, 3}), start, 500);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 0);
  EXPECT_EQ(Hex(std::vector<uint8_t>(buffer, buffer + 4)), "01 02 03 00");
  EXPECT_EQ(f.clock.NowMs() - start, 500 * 7) << "the wait ends with the frame's end byte";
}

TEST(WaitResponseTest, NoProgressTextWhileAFrameIsBeingReceived) {
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  // A time-out long enough for the whole slow frame to fit in the wait's bound.
  FeedSlowly(*f.device, Frame(0x4A, {1, 2, 3}), start, 1500);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A, 10), 0);
  // Every gap of the frame lasts into its second second: silence there would show progress.
  EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{});
}

TEST(WaitResponseTest, StartEventRestartsTheFullTimeout) {
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  f.device->Feed(Frame('M', {0}), start + 1900);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
  EXPECT_EQ(f.info.m_lastStartEvent, L"общий сброс (не детализированный)");
  EXPECT_EQ(f.status.Entries().back().atMs - start, 4000);
}

TEST(WaitResponseTest, ProgressOfLongWaitsIsNeverNegative) {
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  f.device->Feed(Frame(0xCA, {0}), start + 3000);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0xCA, 190), 0);
  ASSERT_FALSE(f.status.Entries().empty());
  EXPECT_EQ(f.status.Entries().front().text, L"ожидание ответа 0 %");  // 101 - 190/1 < 0
  EXPECT_EQ(f.status.Last(), L"ожидание ответа 38 %");                 // 101 - 190/3
}

TEST(WaitResponseTest, LineErrorSkipsOneReadAndTheNextCycleReads) {
  ClientFixture f;
  f.device->Feed(Frame(0x4A, {7}));
  f.device->m_errorMasks = {0x8};
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  const int readsBefore = f.device->m_readCount;
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 0);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(f.device->m_readCount - readsBefore, 6) << "the errored cycle made no read";
}

// A line that keeps restarting the time-out (a modem in a reboot loop, frames of a line at the
// wrong rate) and never gives the answer: the wait still ends on its time-out path, at most
// twice its time-out plus one read bound after it began.
struct RestartingLine {
  const char* name;
  int32_t timeoutSec;
  std::vector<uint8_t> frame;  // sent again and again
  int64_t periodMs;
};

class BoundedWaitTest : public ::testing::TestWithParam<RestartingLine> {};

TEST_P(BoundedWaitTest, EndsOnTheTimeoutPathWithinTwiceItsTimeout) {
  const RestartingLine& c = GetParam();
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  const int64_t timeoutMs = int64_t{c.timeoutSec} * 1000;
  for (int64_t at = c.periodMs; at <= 4 * timeoutMs; at += c.periodMs) f.device->Feed(c.frame, start + at);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A, c.timeoutSec), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::TIMEOUT);
  const auto& entries = f.status.Entries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().text, protocol_texts::WAIT_TIMEOUT);
  const int64_t timedOutAfter = entries.back().atMs - start;
  EXPECT_GE(timedOutAfter, 2 * timeoutMs);
  EXPECT_LE(timedOutAfter, 2 * timeoutMs + 300);
  EXPECT_EQ(f.clock.NowMs() - entries.back().atMs, 600);  // the time-out text's usual pause
}

INSTANTIATE_TEST_SUITE_P(Lines, BoundedWaitTest,
                         ::testing::Values(RestartingLine{"RebootLoop", 2, Frame('M', {0}), 500},
                                           RestartingLine{"RebootLoopDuringTheTableClear", 100, Frame('M', {0}), 500},
                                           RestartingLine{"ForeignFramesOfAWrongRate", 2, Frame(0x49, {1, 2, 3}), 100}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(WaitResponseTest, AFrameThatTricklesOnIsCutOffTwiceTheTimeoutAfterItsStart) {
  // Every byte 1.5 s after the one before, within the 2 s time-out, for a frame of 45 bytes:
  // the frame's own bound ends the wait 4 s after its '<' (at 0.3 s), noticed at the end of
  // the read under way at 4.3 s.
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  FeedSlowly(*f.device, Frame(0x4A, std::vector<uint8_t>(40, 0x55)), start + 300, 1500);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 1);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::TIMEOUT);
  const auto& entries = f.status.Entries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().text, protocol_texts::WAIT_TIMEOUT);
  EXPECT_EQ(entries.back().atMs - start, 4500);
}

TEST(WaitResponseTest, AnAnswerThatRestartsKeptWithinTheBoundStillCounts) {
  // The restart rule holds for normal traffic: an event at 1.5 s gives the answer until 3.5 s.
  ClientFixture f;
  const int64_t start = f.clock.NowMs();
  f.device->Feed(Frame('M', {16}), start + 1500);
  f.device->Feed(Frame(0x4A, {7}), start + 3400);
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  EXPECT_EQ(f.client->WaitResponse(buffer, sizeof buffer, 0x4A), 0);
  EXPECT_EQ(f.client->WaitEnded(), WaitEnd::RESPONSE);
  EXPECT_EQ(buffer[0], 7);
}
