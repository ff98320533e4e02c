#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/line_rates.h"
#include "serial/line_settings.h"

// The modem's own serial interface (the line between the modem and the device it serves):
// its rate, data bits, parity, stop bits and time-out, each as the code the modem keeps and
// the wire carries; -1 where it is not known.
struct ModemInterface {
  int32_t baud = -1;      // a code of PORT_BAUD_CHOICES (1 = 1200 ... 128 = 115200)
  int32_t parity = -1;    // PORT_PARITY_NONE, PORT_PARITY_EVEN or PORT_PARITY_ODD
  int32_t stopBits = -1;  // 1 or 2
  int32_t dataBits = -1;  // 1 = 8 bits, 2 = 9 bits
  int32_t timeout = -1;   // milliseconds, 0 to PORT_TIMEOUT_MAX

  bool operator==(const ModemInterface&) const = default;
};

inline constexpr int32_t PORT_PARITY_NONE = 1;
inline constexpr int32_t PORT_PARITY_EVEN = 2;
inline constexpr int32_t PORT_PARITY_ODD = 4;
// Highest time-out of the modem's interface, milliseconds.
inline constexpr int32_t PORT_TIMEOUT_MAX = 255;

// The codes of each interface setting with the choice each stands for, in the order of the
// lists that show them: the index of a row is the item index.
struct PortCodeChoice {
  int32_t code;
  const wchar_t* text;
  int32_t value;  // baud rate, number of stop or data bits; 0 where there is no number
};

namespace interface_codes_detail {
// The rate of LINE_RATES[i] has the code 1 << i.
constexpr std::array<PortCodeChoice, LINE_RATE_COUNT> BaudChoices() {
  std::array<PortCodeChoice, LINE_RATE_COUNT> choices{};
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i)
    choices[i] = {int32_t{1} << i, LINE_RATE_TEXTS[i].data(), static_cast<int32_t>(LINE_RATES[i])};
  return choices;
}
}  // namespace interface_codes_detail

inline constexpr auto PORT_BAUD_CHOICES = interface_codes_detail::BaudChoices();
inline constexpr PortCodeChoice PORT_PARITY_CHOICES[] = {
    {PORT_PARITY_NONE, L"нет", 0},
    {PORT_PARITY_EVEN, L"чет", 0},
    {PORT_PARITY_ODD, L"нечет", 0},
};
inline constexpr PortCodeChoice PORT_STOP_BITS_CHOICES[] = {{1, L"1", 1}, {2, L"2", 2}};
inline constexpr PortCodeChoice PORT_DATA_BITS_CHOICES[] = {{1, L"8", 8}, {2, L"9", 9}};

// Index of the row holding `code`, or -1 when the code is not in the table.
int PortCodeIndex(std::span<const PortCodeChoice> choices, int32_t code);
// The row holding `code`, or nullptr.
const PortCodeChoice* FindPortCode(std::span<const PortCodeChoice> choices, int32_t code);
// Whether a time-out value fits the modem's one byte (0 to 255 ms).
inline bool IsPortTimeout(int32_t ms) { return ms >= 0 && ms <= PORT_TIMEOUT_MAX; }

// The five bytes of the interface on the wire, in the wire's order: rate, data bits, parity,
// stop bits, time-out (not the order of the form: rate, parity, stop bits, data bits). Each
// code travels as its low byte.
inline constexpr size_t INTERFACE_WIRE_SIZE = 5;
ModemInterface InterfaceOfWire(std::span<const uint8_t, INTERFACE_WIRE_SIZE> bytes);
std::array<uint8_t, INTERFACE_WIRE_SIZE> WireOfInterface(const ModemInterface& settings);

// The PC line settings that reach a modem with these interface settings; nothing when a code
// of the rate, data bits, parity or stop bits is unknown (the time-out plays no part).
std::optional<LineSettings> LineSettingsOfInterface(const ModemInterface& settings);
