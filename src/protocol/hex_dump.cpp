/*
 * Renders bytes as upper-case hex pairs by indexing a digit table with each byte's high and low
 * nibble.
 */
#include "protocol/hex_dump.h"

std::string HexDump(const uint8_t* data, size_t length) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(length * 3);
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) text += ' ';
    text += DIGITS[data[i] >> 4];
    text += DIGITS[data[i] & 0x0F];
  }
  return text;
}
