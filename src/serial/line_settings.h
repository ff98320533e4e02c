#pragma once
#include <cstdint>

// Parity and stop bits with their Win32 values (the DCB's Parity and StopBits members). Scoped
// names: <winbase.h> defines PARITY_NONE, PARITY_ODD and PARITY_EVEN as macros of other values.
enum class Parity : uint8_t { NONE = 0, ODD = 1, EVEN = 2 };
enum class StopBits : uint8_t { ONE = 0, TWO = 2 };

// PC-side line settings of one operation.
struct LineSettings {
  uint32_t baudRate = 115200;
  Parity parity = Parity::NONE;
  uint8_t byteSize = 8;
  StopBits stopBits = StopBits::ONE;

  bool operator==(const LineSettings&) const = default;
};
