#pragma once
#include <cstdint>
#include <vector>

// The modem's channel list: a 32-bit mask in which bits 11 to 26 stand for the sixteen
// frequency channels 1 to 16. No other bit belongs to a channel.
inline constexpr int CHANNEL_COUNT = 16;

// The bit of channel 1 to 16; 0 for a number outside that range.
constexpr uint32_t ChannelBit(int channel) {
  return channel >= 1 && channel <= CHANNEL_COUNT ? uint32_t{1} << (10 + channel) : 0;
}

// Every channel: 0x7FFF800.
inline constexpr uint32_t CHANNEL_MASK_ALL = ((uint32_t{1} << CHANNEL_COUNT) - 1) << 11;

// The channels whose bits are set, in ascending order.
inline std::vector<int> ChannelsOfMask(uint32_t mask) {
  std::vector<int> channels;
  for (int channel = 1; channel <= CHANNEL_COUNT; ++channel)
    if (mask & ChannelBit(channel)) channels.push_back(channel);
  return channels;
}
