/*
 * Converts between UTF-16LE bytes and UTF-8 by way of UTF-16 units, each stored low byte first.
 */
#include "settings/utf16le.h"

#include "core/text_convert.h"

bool Utf16LeToUtf8(const uint8_t* data, size_t size, std::string* out) {
  // An odd count is refused before the loop, so data[i + 1] stays in range.
  if (size % 2 != 0) return false;
  std::u16string units;
  units.reserve(size / 2);
  for (size_t i = 0; i < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  return Utf16ToUtf8(units, out);
}

bool Utf8ToUtf16Le(const std::string& text, std::vector<uint8_t>* out) {
  std::u16string units;
  if (!Utf8ToUtf16(text, &units)) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  *out = std::move(bytes);
  return true;
}
