#pragma once
#include <cstdint>

// Bits of a line error mask, with the values of the Win32 CE_* flags.
inline constexpr uint32_t LINE_ERROR_RXOVER = 0x0001;   // input buffer overrun
inline constexpr uint32_t LINE_ERROR_OVERRUN = 0x0002;  // character lost in the UART
inline constexpr uint32_t LINE_ERROR_PARITY = 0x0004;
inline constexpr uint32_t LINE_ERROR_FRAME = 0x0008;
inline constexpr uint32_t LINE_ERROR_BREAK = 0x0010;

// The error counters that a serial driver keeps for a line since it was set up.
struct LineErrorCounts {
  uint32_t frame = 0;
  uint32_t parity = 0;
  uint32_t overrun = 0;
  uint32_t brk = 0;
  uint32_t bufOverrun = 0;

  bool operator==(const LineErrorCounts&) const = default;
};

// Mask of the errors whose counter moved between two snapshots (0 = none). Counters only
// grow, but any change counts, so a wrapped counter is not missed.
uint32_t LineErrorMask(const LineErrorCounts& before, const LineErrorCounts& now);
