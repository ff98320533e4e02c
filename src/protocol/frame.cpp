/*
 * Builds the protocol's wire frames and their XOR checksum, which BuildFrame computes over the
 * same clamped length it writes into the length byte.
 */
#include "protocol/frame.h"

#include <algorithm>

uint8_t FrameChecksum(uint8_t code, const uint8_t* payload, size_t length) {
  uint8_t sum = code ^ static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) sum ^= payload[i];
  return sum;
}

std::vector<uint8_t> BuildFrame(uint8_t code, const uint8_t* payload, size_t length) {
  // Clamping first keeps the length byte, the payload copy and the checksum in step: a 300-byte
  // payload sends 255 bytes with length 0xFF.
  length = std::min<size_t>(length, 255);
  std::vector<uint8_t> frame;
  frame.reserve(length + 5);
  frame.push_back(FRAME_START);
  frame.push_back(code);
  frame.push_back(static_cast<uint8_t>(length));
  if (length > 0) frame.insert(frame.end(), payload, payload + length);
  frame.push_back(FrameChecksum(code, payload, length));
  frame.push_back(FRAME_END);
  return frame;
}
