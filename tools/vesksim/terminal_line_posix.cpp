// TCGETS2 needs the kernel's termios2, whose header clashes with glibc's <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "pseudo_terminal.h"

namespace {

// Rate of a classic Bxxx code.
uint32_t RateOfCode(tcflag_t code) {
  switch (code) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
  }
}

}  // namespace

std::optional<PcLine> ReadTerminalLine(int fd) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return std::nullopt;
  PcLine line;
  const tcflag_t code = t.c_cflag & CBAUD;
  line.baudRate = code == BOTHER ? t.c_ospeed : (t.c_ospeed != 0 ? t.c_ospeed : RateOfCode(code));
  line.twoStopBits = (t.c_cflag & CSTOPB) != 0;
  return line;
}
