// The code tables of the modem's interface settings and the channel mask helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/channel_mask.h"
#include "protocol/interface_codes.h"

namespace {

// PortCodeIndex gives a code's position in its table, or -1. Codes are single bits in item order,
// so 0, a negative value, 3 (two bits) and 256 (past the largest bit, 128) match no item.
TEST(PortCodesTest, IndexOfEveryCodeIsItsItemIndex) {
  struct Case {
    std::span<const PortCodeChoice> table;
    std::vector<int32_t> codes;  // in item order
  };
  const Case cases[] = {
      {PORT_BAUD_CHOICES, {1, 2, 4, 8, 16, 32, 64, 128}},
      {PORT_PARITY_CHOICES, {1, 2, 4}},
      {PORT_STOP_BITS_CHOICES, {1, 2}},
      {PORT_DATA_BITS_CHOICES, {1, 2}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.table.size(), c.codes.size());
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(PortCodeIndex(c.table, c.codes[i]), static_cast<int>(i));
    for (int32_t bad : {-1, 0, 3, 256}) EXPECT_EQ(PortCodeIndex(c.table, bad), -1) << bad;
  }
}

// FindPortCode returns the matching choice or nullptr, so only the last check may use a missing
// code. Data-bit code 2 stands for 9 bits.
TEST(PortCodesTest, ChoicesCarryTheFormTextsAndValues) {
  EXPECT_EQ(std::wstring(FindPortCode(PORT_BAUD_CHOICES, 16)->text), L"14400");
  EXPECT_EQ(FindPortCode(PORT_BAUD_CHOICES, 128)->value, 115200);
  EXPECT_EQ(std::wstring(FindPortCode(PORT_PARITY_CHOICES, 4)->text), L"нечет");
  EXPECT_EQ(std::wstring(FindPortCode(PORT_PARITY_CHOICES, 1)->text), L"нет");
  EXPECT_EQ(FindPortCode(PORT_DATA_BITS_CHOICES, 2)->value, 9);
  EXPECT_EQ(FindPortCode(PORT_STOP_BITS_CHOICES, 2)->value, 2);
  EXPECT_EQ(FindPortCode(PORT_PARITY_CHOICES, 3), nullptr);
}

// A time-out is valid only within one byte, 0 through 255.
TEST(PortCodesTest, TimeoutFitsOneByte) {
  EXPECT_TRUE(IsPortTimeout(0));
  EXPECT_TRUE(IsPortTimeout(255));
  EXPECT_FALSE(IsPortTimeout(256));
  EXPECT_FALSE(IsPortTimeout(-1));
}

// Channel n from 1 to 16 is bit n + 10: channel 1 is 1 << 11 = 0x800 and channel 16 is 1 << 26,
// and numbers outside that range give 0. 0x1800 sets bits 11 and 12, which are channels 1 and 2.
TEST(ChannelMaskTest, ChannelsAreBits11To26) {
  EXPECT_EQ(ChannelBit(1), 0x800u);
  EXPECT_EQ(ChannelBit(16), 0x4000000u);
  EXPECT_EQ(ChannelBit(0), 0u);
  EXPECT_EQ(ChannelBit(17), 0u);
  EXPECT_EQ(CHANNEL_MASK_ALL, 0x7FFF800u);
  EXPECT_EQ(ChannelsOfMask(0x1800), (std::vector<int>{1, 2}));
  EXPECT_EQ(ChannelsOfMask(0x800007FF), std::vector<int>{});  // bits outside the channels are no channel
  EXPECT_EQ(ChannelsOfMask(CHANNEL_MASK_ALL).size(), 16u);
}

}  // namespace
