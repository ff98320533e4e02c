// The working line settings built on top of what a tty reports.
#include <gtest/gtest.h>
#include <termios.h>

#include "serial/termios2_posix.h"

namespace {

// A fresh Linux tty (the kernel's standard settings) with hardware flow control, CLOCAL,
// parity checking and IGNBRK added, so that "as found" can be seen.
KernelLineSettings FreshTty() {
  KernelLineSettings s;
  s.iflag = ICRNL | IXON | IXOFF | IXANY | INPCK | IGNBRK | BRKINT | INLCR | IGNCR | PARMRK | ISTRIP;
  s.oflag = OPOST | ONLCR | OCRNL;
  s.cflag = B38400 | CS7 | PARENB | PARODD | CSTOPB | CREAD | HUPCL | CLOCAL | CRTSCTS;
  s.lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN | TOSTOP;
  s.line = 0;
  s.cc[VMIN] = 0;
  s.cc[VTIME] = 5;
  s.cc[VINTR] = 3;
  s.ispeed = 38400;
  s.ospeed = 38400;
  return s;
}

struct WorkingCase {
  LineSettings line;
  uint32_t size, parity, stop;
};

TEST(WorkingLineSettingsTest, FourLineSettingsOnARawLine) {
  const WorkingCase cases[] = {
      {{14400, Parity::NONE, 8, StopBits::TWO}, CS8, 0, CSTOPB},
      {{115200, Parity::EVEN, 8, StopBits::ONE}, CS8, PARENB, 0},
      {{1200, Parity::ODD, 7, StopBits::ONE}, CS7, PARENB | PARODD, 0},
      {{9600, Parity::NONE, 5, StopBits::TWO}, CS5, 0, CSTOPB},
  };
  const KernelLineSettings found = FreshTty();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line.baudRate << " baud");
    KernelLineSettings w;
    ASSERT_TRUE(MakeWorkingLineSettings(found, c.line, &w));
    EXPECT_EQ(w.ospeed, c.line.baudRate);
    EXPECT_EQ(w.ispeed, c.line.baudRate);
    EXPECT_EQ(w.cflag & CSIZE, c.size);
    EXPECT_EQ(w.cflag & (PARENB | PARODD | CMSPAR), c.parity);
    EXPECT_EQ(w.cflag & CSTOPB, c.stop);
    // Hardware flow control, modem control and the receiver.
    EXPECT_EQ(w.cflag & (CRTSCTS | CLOCAL | HUPCL | CREAD), CRTSCTS | CLOCAL | HUPCL | CREAD);
    // Raw input: no translation, no signals, no software flow control; checks kept.
    EXPECT_EQ(w.iflag, INPCK | IGNBRK);
    EXPECT_EQ(w.oflag & (OPOST | ONLCR | OCRNL), 0u);
    EXPECT_EQ(w.lflag, static_cast<uint32_t>(TOSTOP));
    EXPECT_EQ(w.cc[VMIN], 1);
    EXPECT_EQ(w.cc[VTIME], 0);
    EXPECT_EQ(w.cc[VINTR], 3);
  }
}

TEST(WorkingLineSettingsTest, SettingsTermiosCannotExpressAreRefused) {
  const LineSettings refused[] = {
      {115200, Parity::NONE, 9, StopBits::ONE},
      {115200, Parity::NONE, 4, StopBits::ONE},
      {115200, static_cast<Parity>(3), 8, StopBits::ONE},   // mark parity
      {115200, Parity::NONE, 8, static_cast<StopBits>(1)},  // 1.5 stop bits
  };
  for (const auto& line : refused) {
    SCOPED_TRACE(testing::Message() << int(line.byteSize) << " bits, parity " << int(line.parity) << ", stop "
                                    << int(line.stopBits));
    KernelLineSettings w;
    w.cflag = 0x5A5A;
    EXPECT_FALSE(MakeWorkingLineSettings(FreshTty(), line, &w));
    EXPECT_EQ(w.cflag, 0x5A5Au);  // untouched
  }
}

}  // namespace
