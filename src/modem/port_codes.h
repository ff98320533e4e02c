#pragma once
#include <cstdint>
#include <span>

// Codes of the modem's own serial interface settings (speed, parity, stop bits, data bits),
// as the record keeps them and the wire carries them, with the choice each stands for. The
// tables are in the order of the form's combo boxes: the index of a row is the item index.
struct PortCodeChoice {
  int32_t code;
  const wchar_t* text;
  int32_t value;  // baud rate, number of stop or data bits; 0 where there is no number
};

inline constexpr PortCodeChoice PORT_BAUD_CHOICES[] = {
    {1, L"1200", 1200},    {2, L"2400", 2400},    {4, L"4800", 4800},    {8, L"9600", 9600},
    {16, L"14400", 14400}, {32, L"19200", 19200}, {64, L"38400", 38400}, {128, L"115200", 115200},
};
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
