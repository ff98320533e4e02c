/*
 * Checks the byte helpers used on the wire: reading and writing 16- and 32-bit numbers most
 * significant byte first, MAC and network addresses as lower-case hex wide strings, the bit of
 * each channel in the channel mask, and the 24-byte router entry. Writing and reading a router
 * entry are checked against each other, and reading ignores the last two bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/wire_payload.h"
#include "scripted_device.h"

TEST(WirePayloadTest, NumbersTravelMostSignificantByteFirst) {
  const uint8_t bytes[] = {0x12, 0x34, 0xAB, 0xCD};
  EXPECT_EQ(Big16(bytes), 0x1234);
  EXPECT_EQ(Big16(bytes + 2), 0xABCD);
  EXPECT_EQ(Big32(bytes), 0x1234ABCDu);
  std::vector<uint8_t> out;
  AppendBig16(out, 0xFF01);
  AppendBig32(out, 0x07FFF800);
  EXPECT_EQ(Hex(out), "FF 01 07 FF F8 00");
  EXPECT_EQ(Big16Bytes(0x000A), (std::array<uint8_t, 2>{0x00, 0x0A}));
  EXPECT_EQ(Big32Bytes(0x01020304), (std::array<uint8_t, 4>{0x01, 0x02, 0x03, 0x04}));
}

TEST(WirePayloadTest, MacAndNetworkAddressTexts) {
  const uint8_t mac1[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  const uint8_t mac2[] = {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05};
  EXPECT_EQ(MacAddressText(mac1), L"00:11:22:33:44:55:66:77");
  EXPECT_EQ(MacAddressText(mac2), L"ab:cd:ef:01:02:03:04:05");
  const uint8_t address1[] = {0x12, 0x34};
  const uint8_t address2[] = {0x00, 0x0A};
  EXPECT_EQ(NetworkAddressText(address1), L"1234");
  EXPECT_EQ(NetworkAddressText(address2), L"000a");
}

TEST(WirePayloadTest, TheChannelMask) {
  // Channel 1 is bit 11 (0x800) and channel 16 is bit 26. Channel 0 has no bit, and all sixteen
  // channels together make 0x7FFF800.
  EXPECT_EQ(ChannelBit(1), 0x800u);
  EXPECT_EQ(ChannelBit(16), 0x4000000u);
  EXPECT_EQ(ChannelBit(0), 0u);
  EXPECT_EQ(CHANNEL_MASK_ALL, 0x7FFF800u);
}

TEST(WirePayloadTest, ARouterEntryIs24BytesBothWays) {
  RouterEntryBytes entry;
  entry.serialNumber = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  entry.mac = {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05};
  entry.networkAddress = 0x1234;
  entry.parentAddress = 0x0001;
  entry.restartReason = 0x83;
  std::vector<uint8_t> out;
  AppendRouterEntry(out, entry);
  ASSERT_EQ(out.size(), ROUTER_ENTRY_SIZE);
  // Nine serial bytes, eight MAC bytes, two address bytes, two parent bytes and one reason byte
  // make 22. Two zero bytes follow, bringing the entry to 24.
  EXPECT_EQ(Hex(out), "31 32 33 34 35 36 37 38 39 AB CD EF 01 02 03 04 05 12 34 00 01 83 00 00");

  out[22] = 0xEE;  // bytes 22 and 23 are not examined
  out[23] = 0xEE;
  const RouterEntryBytes back = ReadRouterEntry(out.data());
  EXPECT_EQ(back.serialNumber, entry.serialNumber);
  EXPECT_EQ(back.mac, entry.mac);
  EXPECT_EQ(back.networkAddress, 0x1234);
  EXPECT_EQ(back.parentAddress, 0x0001);
  EXPECT_EQ(back.restartReason, 0x83);
}
