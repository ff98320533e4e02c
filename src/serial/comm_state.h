#pragma once
#include <cstdint>

#include "serial/line_settings.h"

// The members of a Win32 DCB that opening a port changes, as plain values, so that the
// working settings are made the same way (and tested) on every platform.
struct CommState {
  uint32_t baudRate = 0;
  uint8_t byteSize = 0;
  uint8_t parity = 0;             // DCB Parity: 0 none, 1 odd, 2 even
  uint8_t stopBits = 0;           // DCB StopBits: 0 one, 2 two
  bool outX = false;              // fOutX: output stops at XOFF until XON
  bool inX = false;               // fInX: XOFF / XON sent as the input buffer fills and drains
  bool txContinueOnXoff = false;  // fTXContinueOnXoff

  bool operator==(const CommState&) const = default;
};

// The working settings of an opened port: the four line settings on top of what the driver
// reported, with software flow control off (0x11 and 0x13 are request codes and occur in the
// modem's answers, so XON/XOFF would swallow them). Every other member stays as found.
CommState WorkingCommState(const CommState& found, const LineSettings& settings);
