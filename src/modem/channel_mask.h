#pragma once
#include <cstdint>
#include <vector>

// The modem's channel list: CHANNEL_COUNT, ChannelBit and CHANNEL_MASK_ALL are wire layout.
#include "protocol/wire_payload.h"

// The channels whose bits are set, in ascending order.
inline std::vector<int> ChannelsOfMask(uint32_t mask) {
  std::vector<int> channels;
  for (int channel = 1; channel <= CHANNEL_COUNT; ++channel)
    if (mask & ChannelBit(channel)) channels.push_back(channel);
  return channels;
}
