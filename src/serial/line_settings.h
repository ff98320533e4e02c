#pragma once
#include <cstdint>

// Win32 values of parity and stop bits, kept as the modem tool has always used them.
inline constexpr uint8_t PARITY_NONE = 0;
inline constexpr uint8_t PARITY_ODD = 1;
inline constexpr uint8_t PARITY_EVEN = 2;
inline constexpr uint8_t STOPBITS_ONE = 0;
inline constexpr uint8_t STOPBITS_TWO = 2;

// PC-side line settings of one operation.
struct LineSettings {
  uint32_t baudRate = 115200;
  uint8_t parity = PARITY_NONE;
  uint8_t byteSize = 8;
  uint8_t stopBits = STOPBITS_ONE;

  bool operator==(const LineSettings&) const = default;
};
