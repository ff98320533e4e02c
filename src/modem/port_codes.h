#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "core/line_rates.h"

// Codes of the modem's own serial interface settings (speed, parity, stop bits, data bits),
// as the record keeps them and the wire carries them, with the choice each stands for. The
// tables are in the order of the form's combo boxes: the index of a row is the item index.
struct PortCodeChoice {
  int32_t code;
  const wchar_t* text;
  int32_t value;  // baud rate, number of stop or data bits; 0 where there is no number
};

// The rate of LINE_RATES[i] has the code 1 << i.
inline constexpr std::array<PortCodeChoice, LINE_RATE_COUNT> PORT_BAUD_CHOICES = [] {
  std::array<PortCodeChoice, LINE_RATE_COUNT> choices{};
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i)
    choices[i] = {int32_t{1} << i, LINE_RATE_TEXTS[i].data(), static_cast<int32_t>(LINE_RATES[i])};
  return choices;
}();
inline constexpr PortCodeChoice PORT_PARITY_CHOICES[] = {
    {1, L"нет", 0},
    {2, L"чет", 0},
    {4, L"нечет", 0},
};
inline constexpr PortCodeChoice PORT_STOP_BITS_CHOICES[] = {{1, L"1", 1}, {2, L"2", 2}};
inline constexpr PortCodeChoice PORT_DATA_BITS_CHOICES[] = {{1, L"8", 8}, {2, L"9", 9}};

// Highest time-out of the modem's interface, milliseconds.
inline constexpr int32_t PORT_TIMEOUT_MAX = 255;

// Index of the row holding `code`, or -1 when the code is not in the table.
int PortCodeIndex(std::span<const PortCodeChoice> choices, int32_t code);
// The row holding `code`, or nullptr.
const PortCodeChoice* FindPortCode(std::span<const PortCodeChoice> choices, int32_t code);
// Whether a time-out value fits the modem's one byte (0 to 255 ms).
inline bool IsPortTimeout(int32_t ms) { return ms >= 0 && ms <= PORT_TIMEOUT_MAX; }
