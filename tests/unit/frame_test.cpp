/*
 * Checks BuildFrame byte for byte: '<', code, length, payload, checksum and '>'. The checksum is
 * the XOR of code, length and payload; for example 03^02^12^34 = 27.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/frame.h"
#include "scripted_device.h"

TEST(FrameTest, BuildsRequestsAndResponsesByteForByte) {
  struct Case {
    uint8_t code;
    std::vector<uint8_t> payload;
    std::string bytes;
  };
  const Case cases[] = {
      {CMD_SERIAL_NUMBER, {}, "3C 0A 00 0A 3E"},         {CMD_PAN_ID, {0x12, 0x34}, "3C 03 02 12 34 27 3E"},
      {CMD_INFO_TABLE, {0x01}, "3C 85 01 01 85 3E"},     {EVENT_DEVICE_START, {0x10}, "3C 4D 01 10 5C 3E"},
      {EVENT_DEVICE_ERROR, {0x08}, "3C 4B 01 08 42 3E"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(BuildFrame(c.code, c.payload)), c.bytes);
}

TEST(FrameTest, LongPayloadIsCutTo255Bytes) {
  const std::vector<uint8_t> payload(300, 0x55);
  const auto frame = BuildFrame(0x22, payload);
  // The payload is cut to 255 bytes, plus five framing bytes.
  ASSERT_EQ(frame.size(), 260u);
  EXPECT_EQ(frame[2], 255);
}
