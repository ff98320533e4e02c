/*
 * Drives FrameReader one byte at a time and checks what each Feed call reports and which payload
 * bytes end up in the caller's buffer. A frame is '<' (0x3C), a code, a length, that many payload
 * bytes, a checksum and '>' (0x3E). The reader skips bytes until it sees a '<' and never checks
 * the checksum. It drops the frame when the end byte is wrong or when Rules refuse the code or the
 * length, and then looks for '<' only from the next byte on. Payload bytes past the capacity are
 * read but not stored, and a dropped frame's stored bytes are zeroed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/frame_reader.h"
#include "scripted_device.h"

namespace {

using Step = FrameReader::Step;

// Accepts only the two event codes; together with LengthOne this forms the rules of the last five
// cases, where any other code or any length but 1 is refused.
bool EventCodesOnly(uint8_t code) { return code == EVENT_DEVICE_START || code == EVENT_DEVICE_ERROR; }
bool LengthOne(uint8_t length) { return length == 1; }
// Default rules, used by every case that names no others, refuse no code and no length.
const FrameReader::Rules kAnyFrame{};
const FrameReader::Rules kEventFramesOnly{EventCodesOnly, LengthOne};

// One completed frame as the test sees it: its code and the bytes the buffer held, so a payload
// cut by the capacity shows only its stored part.
struct CompleteFrame {
  uint8_t code;
  std::vector<uint8_t> stored;  // the payload as the buffer holds it
  bool operator==(const CompleteFrame&) const = default;
};

// One scenario: the bytes fed, one expected letter per fed byte (so steps is as long as line), the
// frames expected in order, and the rules and capacity; capacity 0 gives the reader no buffer at
// all.
struct ReaderCase {
  const char* name;
  std::vector<uint8_t> line;
  // One letter per byte: '.' nothing yet, 'F' frame complete, 'D' dropped here.
  std::string steps;
  std::vector<CompleteFrame> frames;
  FrameReader::Rules rules = kAnyFrame;
  size_t capacity = 32;
};

// '?' can appear only if Feed returns a value outside the three named steps.
char Letter(Step step) {
  switch (step) {
    case Step::NOTHING_YET: return '.';
    case Step::FRAME_COMPLETE: return 'F';
    case Step::DROPPED: return 'D';
  }
  return '?';
}

}  // namespace

TEST(FrameReaderTest, TakesByteStreamsApart) {
  // Worked example from the first case: '<', code 0x4A, length 2, payload 1 2, checksum 0x4B, '>'
  // gives six dots, then 'F' on the seventh byte. In ResponseCodeRefused the refused 0x4A drops at
  // once, and the '<' inside the outer frame's payload then opens the frame that completes.
  const ReaderCase cases[] = {
      {"Response", {0x3C, 0x4A, 0x02, 0x01, 0x02, 0x4B, 0x3E}, "......F", {{0x4A, {1, 2}}}},
      {"ZeroLengthGoesToTheChecksum", {0x3C, 0x0A, 0x00, 0x0A, 0x3E}, "....F", {{0x0A, {}}}},
      {"NoiseBeforeTheStartIsSkipped",
       {0x00, 0xFF, 0x3E, 0x4A, 0x3C, 0x41, 0x00, 0x41, 0x3E},
       "........F",
       {{0x41, {}}}},
      {"ChecksumIsNotExamined", {0x3C, 0x4A, 0x01, 0x07, 0x99, 0x3E}, ".....F", {{0x4A, {7}}}},
      {"WrongEndByteDrops", {0x3C, 0x4A, 0x01, 0x07, 0x4C, 0x00}, ".....D", {}},
      {"StartByteInEndPlaceIsNotLookedAtAgain",
       {0x3C, 0x4A, 0x00, 0x4A, 0x3C, 0x4A, 0x00, 0x4A, 0x3E},
       "....D....",
       {}},
      {"StartAndEndBytesInsideThePayloadAreData",
       {0x3C, 0x4A, 0x04, 0x3C, 0x3E, 0x3E, 0x3C, 0x4A, 0x3E},
       "........F",
       {{0x4A, {0x3C, 0x3E, 0x3E, 0x3C}}}},
      {"StartByteAsCodeIsACode", {0x3C, 0x3C, 0x00, 0x3C, 0x3E}, "....F", {{0x3C, {}}}},
      {"DroppedFrameThenAFrame",
       Concat({{0x3C, 0x4A, 0x01, 0x07, 0x4C, 0x41}, Frame(0x49, {9})}),
       ".....D.....F",
       {{0x49, {9}}}},
      {"TwoFramesBackToBack",
       Concat({Frame('M', {16}), Frame(0x4A, {5, 6})}),
       ".....F......F",
       {{'M', {16}}, {0x4A, {5, 6}}}},
      {"PayloadPastTheCapacityIsReadButNotStored",
       Concat({Frame(0x4A, {1, 2, 3, 4, 5, 6}), Frame(0x41, {8})}),
       "..........F.....F",
       {{0x4A, {1, 2, 3, 4}}, {0x41, {8}}},
       kAnyFrame,
       4},
      {"NoBufferReadsWholeFrames", Frame(0x4A, {1, 2, 3}), ".......F", {{0x4A, {}}}, kAnyFrame, 0},
      // The monitor's rules: event codes with one byte of payload; anything else is dropped at
      // the refused byte, and the scan for '<' goes on after it.
      {"EventFrame", {0x3C, 0x4D, 0x01, 0x10, 0x5C, 0x3E}, ".....F", {{'M', {0x10}}}, kEventFramesOnly},
      {"ResponseCodeRefused",
       Frame(0x4A, {0x3C, 0x4B, 0x01, 0x04, 0x4E, 0x3E}),
       ".D......F..",
       {{'K', {0x04}}},
       kEventFramesOnly},
      {"LengthTwoRefused", {0x3C, 0x4D, 0x02, 0x01, 0x02, 0x00, 0x3E}, "..D....", {}, kEventFramesOnly},
      {"StartByteInCodePlaceRefusedAndNotLookedAtAgain",
       {0x3C, 0x3C, 0x4D, 0x01, 0x00, 0x00, 0x3E},
       ".D.....",
       {},
       kEventFramesOnly},
      {"StartByteInLengthPlaceRefusedAndNotLookedAtAgain",
       {0x3C, 0x4D, 0x3C, 0x4D, 0x01, 0x00, 0x00, 0x3E},
       "..D.....",
       {},
       kEventFramesOnly},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Forty zeroed bytes, more than any capacity used here, so any write past the capacity shows
    // up as a non-zero byte in the final check.
    std::array<uint8_t, 40> area{};
    // A zero capacity comes with a null buffer; whole frames must still be parsed even though
    // there is nowhere to store them.
    FrameReader reader(c.capacity > 0 ? area.data() : nullptr, c.capacity, c.rules);
    std::string steps;
    std::vector<CompleteFrame> frames;
    for (uint8_t byte : c.line) {
      const Step step = reader.Feed(byte);
      steps += Letter(step);
      if (step == Step::FRAME_COMPLETE)
        frames.push_back({reader.Code(), std::vector<uint8_t>(area.begin(), area.begin() + reader.Stored())});
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(frames, c.frames);
    for (size_t i = c.capacity; i < area.size(); ++i) EXPECT_EQ(area[i], 0) << "byte " << i << " past the capacity";
  }
}

// A nine-byte payload goes into an eight-byte buffer. The reader stays in the frame from '<'
// through the checksum, reports length 9 but Stored 8, and Payload points at the buffer it was
// given.
TEST(FrameReaderTest, ReportsTheFrameItIsIn) {
  uint8_t buffer[8] = {};
  FrameReader reader(buffer, sizeof buffer);
  EXPECT_FALSE(reader.InFrame());
  reader.Feed(0x11);
  EXPECT_FALSE(reader.InFrame()) << "noise opens no frame";
  const std::vector<uint8_t> frame = {0x3C, 0x4A, 0x09, 0x01, 0x02, 0x03, 0x04,
                                      0x05, 0x06, 0x07, 0x08, 0x09, 0x77, 0x3E};
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    EXPECT_EQ(reader.Feed(frame[i]), Step::NOTHING_YET);
    EXPECT_TRUE(reader.InFrame()) << "after byte " << i;
  }
  EXPECT_EQ(reader.Feed(frame.back()), Step::FRAME_COMPLETE);
  EXPECT_FALSE(reader.InFrame());
  EXPECT_EQ(reader.Code(), 0x4A);
  EXPECT_EQ(reader.Length(), 9u);
  EXPECT_EQ(reader.Stored(), 8u);
  EXPECT_EQ(reader.Checksum(), 0x77);
  EXPECT_EQ(reader.Payload(), buffer);
}

// Reset in the middle of a payload drops the partial frame, so the next frame's payload is stored
// from buffer[0] again.
TEST(FrameReaderTest, ResetForgetsAFrameHalfWay) {
  uint8_t buffer[4] = {};
  FrameReader reader(buffer, sizeof buffer);
  for (uint8_t byte : {0x3C, 0x4A, 0x02, 0x01}) reader.Feed(byte);
  reader.Reset();
  EXPECT_FALSE(reader.InFrame());
  std::string steps;
  for (uint8_t byte : Frame(0x43, {0x12, 0x34})) steps += Letter(reader.Feed(byte));
  EXPECT_EQ(steps, "......F");
  EXPECT_EQ(reader.Code(), 0x43);
  EXPECT_EQ(buffer[0], 0x12);
  EXPECT_EQ(buffer[1], 0x34);
}

// Capacity 3 with a sentinel 0xAA in the fourth byte. The first frame stores 07 08 09, and then
// its end byte 0x00 drops it. The expected 01 00 00 shows that the drop zeroed those bytes and the
// next frame overwrote only buffer[0].
TEST(FrameReaderTest, ADroppedFrameLeavesNothingInTheBuffer) {
  uint8_t buffer[4] = {0, 0, 0, 0xAA};
  FrameReader reader(buffer, 3);
  std::string steps;
  for (uint8_t byte : {0x3C, 0x4A, 0x04, 0x07, 0x08, 0x09, 0x0A, 0x41, 0x00}) steps += Letter(reader.Feed(byte));
  for (uint8_t byte : Frame(0x4A, {1})) steps += Letter(reader.Feed(byte));
  EXPECT_EQ(steps, "........D.....F");
  EXPECT_EQ(Hex(std::vector<uint8_t>(buffer, buffer + 4)), "01 00 00 AA");
}

// Five payload bytes into capacity 3 store 1 2 3, and ClearStored zeroes exactly those three.
TEST(FrameReaderTest, ClearStoredZeroesWhatTheLastFrameStored) {
  uint8_t buffer[4] = {0, 0, 0, 0xAA};
  FrameReader reader(buffer, 3);
  for (uint8_t byte : Frame(0x4A, {1, 2, 3, 4, 5})) reader.Feed(byte);
  EXPECT_EQ(buffer[2], 3);
  reader.ClearStored();
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(buffer[3], 0xAA) << "nothing past the capacity is touched";
}
