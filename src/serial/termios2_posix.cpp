// The only file that sees the kernel's termios2: <asm/termbits.h> must not meet <termios.h>.
#include "serial/termios2_posix.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

static_assert(sizeof(KernelLineSettings::cc) == NCCS, "termios2 carries NCCS control characters");

namespace {

KernelLineSettings FromKernel(const termios2& k) {
  KernelLineSettings s;
  s.iflag = k.c_iflag;
  s.oflag = k.c_oflag;
  s.cflag = k.c_cflag;
  s.lflag = k.c_lflag;
  s.line = k.c_line;
  std::copy(std::begin(k.c_cc), std::end(k.c_cc), std::begin(s.cc));
  s.ispeed = k.c_ispeed;
  s.ospeed = k.c_ospeed;
  return s;
}

termios2 ToKernel(const KernelLineSettings& s) {
  termios2 k{};
  k.c_iflag = s.iflag;
  k.c_oflag = s.oflag;
  k.c_cflag = s.cflag;
  k.c_lflag = s.lflag;
  k.c_line = s.line;
  std::copy(std::begin(s.cc), std::end(s.cc), std::begin(k.c_cc));
  k.c_ispeed = s.ispeed;
  k.c_ospeed = s.ospeed;
  return k;
}

bool DataBitsFlag(uint8_t byteSize, uint32_t* flag) {
  switch (byteSize) {
    case 5: *flag = CS5; return true;
    case 6: *flag = CS6; return true;
    case 7: *flag = CS7; return true;
    case 8: *flag = CS8; return true;
    default: return false;  // 9 data bits and anything else: termios has no such size
  }
}

bool ParityFlags(Parity parity, uint32_t* flags) {
  switch (parity) {
    case Parity::NONE: *flags = 0; return true;
    case Parity::ODD: *flags = PARENB | PARODD; return true;
    case Parity::EVEN: *flags = PARENB; return true;
    default: return false;
  }
}

bool StopBitsFlag(StopBits stopBits, uint32_t* flag) {
  switch (stopBits) {
    case StopBits::ONE: *flag = 0; return true;
    case StopBits::TWO: *flag = CSTOPB; return true;
    default: return false;  // 1.5 stop bits
  }
}

}  // namespace

int ReadKernelLineSettings(int fd, KernelLineSettings* out) {
  termios2 k{};
  if (ioctl(fd, TCGETS2, &k) != 0) return errno;
  *out = FromKernel(k);
  return 0;
}

int WriteKernelLineSettings(int fd, const KernelLineSettings& settings) {
  const termios2 k = ToKernel(settings);
  if (ioctl(fd, TCSETS2, &k) != 0) return errno;
  return 0;
}

bool MakeWorkingLineSettings(const KernelLineSettings& found, const LineSettings& line, KernelLineSettings* out) {
  uint32_t dataBits = 0;
  uint32_t parity = 0;
  uint32_t stopBits = 0;
  if (!DataBitsFlag(line.byteSize, &dataBits) || !ParityFlags(line.parity, &parity) ||
      !StopBitsFlag(line.stopBits, &stopBits)) {
    return false;
  }
  termios2 k = ToKernel(found);
  // Binary line: bytes pass unchanged in both directions. Software flow control goes too:
  // XON/XOFF bytes are ordinary frame bytes here (a fresh Linux tty has IXON set).
  k.c_iflag &= ~tcflag_t{BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF | IXANY};
  k.c_oflag &= ~tcflag_t{OPOST | ONLCR | OCRNL | ONOCR | ONLRET | OLCUC};
  k.c_lflag &= ~tcflag_t{ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN};
  k.c_cc[VMIN] = 1;
  k.c_cc[VTIME] = 0;
  // The four line settings; CRTSCTS, CLOCAL and HUPCL stay as found.
  k.c_cflag &= ~tcflag_t{CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD | (CBAUD << IBSHIFT)};
  k.c_cflag |= CREAD | dataBits | parity | stopBits | BOTHER | (BOTHER << IBSHIFT);
  k.c_ispeed = line.baudRate;
  k.c_ospeed = line.baudRate;
  *out = FromKernel(k);
  return true;
}
