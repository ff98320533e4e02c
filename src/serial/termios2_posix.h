#pragma once
#include <cstdint>

#include "serial/line_settings.h"

// The kernel's line settings of a tty (struct termios2) in plain C++, so that callers need
// not include <asm/termbits.h>, which clashes with <termios.h>. Unlike tcgetattr/tcsetattr
// this keeps any baud rate (14400 too): rates are set with BOTHER.
struct KernelLineSettings {
  uint32_t iflag = 0;
  uint32_t oflag = 0;
  uint32_t cflag = 0;
  uint32_t lflag = 0;
  uint8_t line = 0;
  uint8_t cc[19] = {};
  uint32_t ispeed = 0;
  uint32_t ospeed = 0;

  bool operator==(const KernelLineSettings&) const = default;
};

// TCGETS2 / TCSETS2 (immediate). 0 on success, otherwise the errno value.
int ReadKernelLineSettings(int fd, KernelLineSettings* out);
int WriteKernelLineSettings(int fd, const KernelLineSettings& settings);

// The working settings of an open port: `found` made raw (no echo, no canonical input, no
// CR/NL translation, no signals, no software flow control, receiver on, a read returns
// with one byte) with the four line settings on top. Hardware flow control and the
// modem-control flags stay as found. False when the line settings cannot be expressed
// (9 data bits, a parity or stop-bit value termios has no flag for).
bool MakeWorkingLineSettings(const KernelLineSettings& found, const LineSettings& line, KernelLineSettings* out);
