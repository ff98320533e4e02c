/*
 * Converts between the parameter form's controls and the modem record: list indexes to record
 * codes and back through the PORT_*_CHOICES tables, typed text to numbers, and numbers back to the
 * text the fields show.
 */
#include "app/form_codes.h"

#include <climits>
#include <cwctype>

#include <fmt/xchar.h>

#include "protocol/interface_codes.h"

namespace {

int32_t CodeOfIndex(std::span<const PortCodeChoice> choices, int index) {
  // Any index outside the table, such as -1 for a list with nothing selected, gives NO_CODE.
  return (index >= 0 && static_cast<size_t>(index) < choices.size()) ? choices[static_cast<size_t>(index)].code
                                                                     : NO_CODE;
}

// Leading blanks and sign of a number; returns the position after them.
size_t SkipBlanksAndSign(const std::wstring& text, bool& negative) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  negative = false;
  // Only one sign is taken: in "--5" the second minus stops the digits, so the result is 0.
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  return i;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

// The speed list gives 115200 for anything but its first seven items.
int32_t BaudCodeOfIndex(int index) {
  // Unlike the other lists, an index outside 0..6, including -1, falls back to the code of table
  // entry 7 instead of NO_CODE.
  return (index >= 0 && index <= 6) ? PORT_BAUD_CHOICES[static_cast<size_t>(index)].code : PORT_BAUD_CHOICES[7].code;
}
int32_t ParityCodeOfIndex(int index) { return CodeOfIndex(PORT_PARITY_CHOICES, index); }
int32_t StopBitsCodeOfIndex(int index) { return CodeOfIndex(PORT_STOP_BITS_CHOICES, index); }
int32_t DataBitsCodeOfIndex(int index) { return CodeOfIndex(PORT_DATA_BITS_CHOICES, index); }

int IndexOfBaudCode(int32_t code) { return PortCodeIndex(PORT_BAUD_CHOICES, code); }
int IndexOfParityCode(int32_t code) { return PortCodeIndex(PORT_PARITY_CHOICES, code); }
int IndexOfStopBitsCode(int32_t code) { return PortCodeIndex(PORT_STOP_BITS_CHOICES, code); }
int IndexOfDataBitsCode(int32_t code) { return PortCodeIndex(PORT_DATA_BITS_CHOICES, code); }

int32_t LeadingDecimal(const std::wstring& text) {
  bool negative = false;
  long long value = 0;
  for (size_t i = SkipBlanksAndSign(text, negative); i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Holding the sum at INT_MAX + 1 keeps it from overflowing and lets "-2147483648" negate to
    // INT_MIN; the clamp below then turns "99999999999" into INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int32_t>(value);
}

int32_t LeadingHex16(const std::wstring& text) {
  bool negative = false;
  size_t i = SkipBlanksAndSign(text, negative);
  // The 0x prefix is skipped only when a hex digit follows it, so "0x" alone reads its "0" and
  // gives 0.
  if (i + 2 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  uint32_t value = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
    value = (value << 4) | static_cast<uint32_t>(HexDigit(text[i]));
  if (negative) value = 0u - value;
  // Unsigned arithmetic wraps, and only the low 16 bits are kept: "-1" gives 0xFFFF, and "0x12345"
  // gives 0x2345.
  return static_cast<int32_t>(value & 0xFFFF);
}

std::wstring FormatPanId(int32_t panId) { return fmt::format(L"{:04x}", static_cast<unsigned>(panId)); }

// A negative value prints as its unsigned 32-bit reading.
std::wstring FormatTimeout(int32_t timeout) { return std::to_wstring(static_cast<uint32_t>(timeout)); }
