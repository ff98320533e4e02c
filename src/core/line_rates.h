#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The rates of a serial line that this system works with, in the order every list shows them:
// the PC's connection lists and the modem's own interface offer the same eight. The modem's
// codes of these rates are in protocol/interface_codes.h.
inline constexpr uint32_t LINE_RATES[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200};
inline constexpr size_t LINE_RATE_COUNT = std::size(LINE_RATES);

namespace line_rates_detail {

// Room for the longest rate's digits and its terminating zero.
inline constexpr size_t RATE_TEXT_SIZE = 8;
using RateText = std::array<wchar_t, RATE_TEXT_SIZE>;

constexpr RateText TextOfRate(uint32_t rate) {
  RateText digits{};
  size_t n = 0;
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + rate % 10);
    rate /= 10;
  } while (rate != 0);
  RateText text{};
  for (size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  return text;
}

constexpr std::array<RateText, LINE_RATE_COUNT> TextsOfRates() {
  std::array<RateText, LINE_RATE_COUNT> texts{};
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i) texts[i] = TextOfRate(LINE_RATES[i]);
  return texts;
}

}  // namespace line_rates_detail

// Each rate as its list item shows it ("14400"), zero-terminated.
inline constexpr auto LINE_RATE_TEXTS = line_rates_detail::TextsOfRates();

// The list items of a rate list in one text, one a line: "1200\n2400\n...\n115200".
inline constexpr auto LINE_RATE_LIST_TEXT = [] {
  std::array<wchar_t, LINE_RATE_COUNT * line_rates_detail::RATE_TEXT_SIZE> text{};
  size_t n = 0;
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i) {
    if (i > 0) text[n++] = L'\n';
    for (size_t k = 0; LINE_RATE_TEXTS[i][k] != 0; ++k) text[n++] = LINE_RATE_TEXTS[i][k];
  }
  return text;
}();
