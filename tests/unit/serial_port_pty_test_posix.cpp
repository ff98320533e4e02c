// SerialPort on the Linux serial device, against a real pseudo-terminal: the port opens the
// slave side, the test plays the modem on the master side and watches the slave's settings
// through its own slave descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/text_convert.h"
#include "protocol/frame.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "serial/serial_texts.h"
#include "serial/termios2_posix.h"
#include "virtual_clock.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long a test waits for bytes that must come; the waits end as soon as they do.
constexpr milliseconds kArrivalLimit{3000};

class PtyPortTest : public testing::Test {
 protected:
  void SetUp() override {
    // Kernel defaults: a fresh tty that echoes, edits lines and does XON/XOFF.
    ASSERT_EQ(openpty(&m_master, &m_slave, nullptr, nullptr, nullptr), 0);
    char name[128] = {};
    ASSERT_EQ(ttyname_r(m_slave, name, sizeof name), 0);
    m_name = FromUtf8(name);
    ASSERT_EQ(fcntl(m_master, F_SETFL, O_NONBLOCK), 0);
    m_before = SlaveSettings();
  }

  void TearDown() override {
    if (m_master >= 0) close(m_master);
    if (m_slave >= 0) close(m_slave);
  }

  KernelLineSettings SlaveSettings() {
    KernelLineSettings s;
    EXPECT_EQ(ReadKernelLineSettings(m_slave, &s), 0);
    return s;
  }

  std::unique_ptr<SerialPort> MakePort(const LineSettings& settings = {}) {
    auto port = std::make_unique<SerialPort>(m_name);
    port->SetLineSettings(settings);
    return port;
  }

  void WriteMaster(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Up to `count` bytes from the master side, waiting until they are there.
  std::vector<uint8_t> ReadMaster(size_t count) {
    std::vector<uint8_t> got;
    const auto limit = steady_clock::now() + kArrivalLimit;
    while (got.size() < count && steady_clock::now() < limit) {
      pollfd p{m_master, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      uint8_t buf[64];
      const ssize_t n = read(m_master, buf, std::min(sizeof buf, count - got.size()));
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    return got;
  }

  // Up to `count` bytes through the port, one read at a time.
  static std::vector<uint8_t> ReadPort(SerialPort& port, size_t count) {
    std::vector<uint8_t> got;
    const auto limit = steady_clock::now() + kArrivalLimit;
    while (got.size() < count && steady_clock::now() < limit) {
      uint8_t byte = 0;
      if (port.ReadOneByte(&byte) == 1) got.push_back(byte);
    }
    return got;
  }

  // Waits until the slave's line discipline holds `count` bytes of complete lines.
  void WaitForSlaveInput(int count) {
    const auto limit = steady_clock::now() + kArrivalLimit;
    int queued = 0;
    while (steady_clock::now() < limit) {
      ASSERT_EQ(ioctl(m_slave, TIOCINQ, &queued), 0);
      if (queued >= count) return;
      std::this_thread::sleep_for(milliseconds(1));
    }
    FAIL() << "only " << queued << " bytes arrived at the slave";
  }

  int m_master = -1;
  int m_slave = -1;
  std::wstring m_name;
  KernelLineSettings m_before;
};

TEST_F(PtyPortTest, OpenAppliesTheLineSettingsAndCloseRestoresTheEarlierOnes) {
  const LineSettings cases[] = {
      {14400, Parity::NONE, 8, StopBits::TWO},
      {115200, Parity::NONE, 8, StopBits::ONE},
      {1200, Parity::EVEN, 8, StopBits::TWO},
  };
  for (const auto& settings : cases) {
    SCOPED_TRACE(testing::Message() << settings.baudRate << " baud");
    auto port = MakePort(settings);
    ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
    const KernelLineSettings working = SlaveSettings();
    EXPECT_EQ(working.ospeed, settings.baudRate);
    EXPECT_EQ(working.ispeed, settings.baudRate);
    EXPECT_EQ((working.cflag & CSTOPB) != 0, settings.stopBits == StopBits::TWO);
    EXPECT_EQ(working.lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(working.iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
    EXPECT_EQ(working.oflag & OPOST, 0u);
    port->Close();
    EXPECT_FALSE(port->IsOpen());
    EXPECT_EQ(SlaveSettings(), m_before);
  }
}

TEST_F(PtyPortTest, DestroyingAnOpenPortRestoresTheEarlierSettings) {
  {
    auto port = MakePort({14400, Parity::NONE, 8, StopBits::TWO});
    ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
    ASSERT_NE(SlaveSettings(), m_before);
  }
  EXPECT_EQ(SlaveSettings(), m_before);
  auto again = MakePort();
  EXPECT_EQ(again->Open(), 0) << again->LastOpenError();  // nothing left locked
}

TEST_F(PtyPortTest, HardwareFlowControlAndModemControlStayAsFound) {
  KernelLineSettings found = m_before;
  found.cflag |= CRTSCTS | CLOCAL;
  found.cflag &= ~uint32_t{HUPCL};
  ASSERT_EQ(WriteKernelLineSettings(m_slave, found), 0);
  auto port = MakePort({9600, Parity::NONE, 8, StopBits::ONE});
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  EXPECT_EQ(SlaveSettings().cflag & (CRTSCTS | CLOCAL | HUPCL), CRTSCTS | CLOCAL);
  port->Close();
  EXPECT_EQ(SlaveSettings(), found);
}

TEST_F(PtyPortTest, BytesThatArrivedBeforeOpenArePurged) {
  WriteMaster({'e', 'a', 'r', 'l', 'y', '\n'});
  WaitForSlaveInput(6);
  auto port = MakePort();
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  WriteMaster({0xA5});
  EXPECT_EQ(Hex(ReadPort(*port, 1)), "A5");
}

TEST_F(PtyPortTest, IdleReadReturnsNothingAfterTheReadTimeOut) {
  auto port = MakePort();
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  uint8_t byte = 0xEE;
  const auto start = steady_clock::now();
  EXPECT_EQ(port->ReadOneByte(&byte), 0);
  EXPECT_GE(steady_clock::now() - start, milliseconds(250));
  EXPECT_EQ(byte, 0xEE);
}

// The modem's end of the line closes (as a USB adapter pulled out hangs up its tty): the port
// tells it apart from a silent line, and says so until it is opened again.
TEST_F(PtyPortTest, HungUpLineIsReportedGoneUntilTheNextOpen) {
  auto port = MakePort();
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  EXPECT_FALSE(port->DeviceGone());
  close(m_master);
  m_master = -1;
  EXPECT_TRUE(port->DeviceGone());
  uint8_t byte = 0xEE;
  EXPECT_EQ(port->ReadOneByte(&byte), 0);
  EXPECT_EQ(byte, 0xEE);
  const std::vector<uint8_t> frame = BuildFrame(CMD_SERIAL_NUMBER);
  EXPECT_EQ(port->WriteFrame(frame.data(), frame.size()), 0u);
  port->Close();
  EXPECT_TRUE(port->DeviceGone());
  // Opened again on a line that is there: not gone.
  ASSERT_EQ(openpty(&m_master, &m_slave, nullptr, nullptr, nullptr), 0);
  char name[128] = {};
  ASSERT_EQ(ttyname_r(m_slave, name, sizeof name), 0);
  port->m_name = FromUtf8(name);
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  EXPECT_FALSE(port->DeviceGone());
}

// The device's bounds run on its clock (a virtual one here): the read under way when the
// line hangs up ends at once and the device is gone; every later read waits out the read
// bound, so that a caller that reads on regardless does not spin.
TEST_F(PtyPortTest, HungUpLineEndsTheReadAtOnceThenWaitsOutTheReadBound) {
  VirtualClock clock;
  SerialPort port(m_name, MakeSystemSerialDevice(clock));
  ASSERT_EQ(port.Open(), 0) << port.LastOpenError();
  close(m_master);
  m_master = -1;
  for (const int64_t expectedMs : {0, 300, 300}) {
    const int64_t start = clock.NowMs();
    uint8_t byte = 0xEE;
    EXPECT_EQ(port.ReadOneByte(&byte), 0);
    EXPECT_EQ(clock.NowMs() - start, expectedMs);
    EXPECT_TRUE(port.DeviceGone());
  }
}

TEST_F(PtyPortTest, BytesFromTheModemArriveUnchangedAndAreNotEchoed) {
  auto port = MakePort();
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  // CR, LF, ^C, XON, XOFF, DEL, ^D, NUL, 0xFF: each would be eaten or rewritten by a cooked tty.
  const std::vector<uint8_t> sent = {0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x04, 0x00, 0xFF, 0x3C};
  WriteMaster(sent);
  EXPECT_EQ(Hex(ReadPort(*port, sent.size())), Hex(sent));
  // An echo would have been queued towards the master before this frame.
  const std::vector<uint8_t> frame = BuildFrame(CMD_SERIAL_NUMBER);
  ASSERT_EQ(port->WriteFrame(frame.data(), frame.size()), frame.size());
  EXPECT_EQ(Hex(ReadMaster(frame.size())), Hex(frame));
}

TEST_F(PtyPortTest, WrittenFrameArrivesByteForByte) {
  auto port = MakePort({14400, Parity::NONE, 8, StopBits::ONE});
  ASSERT_EQ(port->Open(), 0) << port->LastOpenError();
  const std::vector<uint8_t> frame = BuildFrame(0x04, {0x0A, 0x0D, 0x11, 0x13, 0x03, 0xFF, 0x00});
  ASSERT_EQ(port->WriteFrame(frame.data(), frame.size()), frame.size());
  EXPECT_EQ(Hex(ReadMaster(frame.size())), Hex(frame));
}

TEST_F(PtyPortTest, AnOpenDeviceCannotBeOpenedAgain) {
  auto first = MakePort();
  ASSERT_EQ(first->Open(), 0) << first->LastOpenError();

  auto second = MakePort();
  EXPECT_EQ(second->Open(), 1);
  EXPECT_FALSE(second->IsOpen());
  EXPECT_EQ(second->LastOpenErrorKind(), SerialErrorKind::Busy);
  EXPECT_EQ(first->Open(), 1);
  EXPECT_EQ(first->LastOpenErrorKind(), SerialErrorKind::Busy);

  // The first port is untouched and still works.
  ASSERT_TRUE(first->IsOpen());
  WriteMaster({0x5A});
  EXPECT_EQ(Hex(ReadPort(*first, 1)), "5A");

  first->Close();
  EXPECT_EQ(second->Open(), 0) << second->LastOpenError();
}

TEST_F(PtyPortTest, NineDataBitsFailToOpenAndLeaveTheLineAlone) {
  auto port = MakePort({9600, Parity::NONE, 9, StopBits::ONE});
  EXPECT_EQ(port->Open(), 1);
  EXPECT_FALSE(port->IsOpen());
  EXPECT_EQ(port->LastOpenErrorKind(), SerialErrorKind::NotSupported);
  EXPECT_EQ(port->LastOpenError(), SERIAL_TEXT_BAD_SETTINGS);
  EXPECT_EQ(SlaveSettings(), m_before);
  port->SetLineSettings({9600, Parity::NONE, 8, StopBits::ONE});
  EXPECT_EQ(port->Open(), 0) << port->LastOpenError();  // neither locked nor exclusive any more
}

struct BadNameCase {
  const wchar_t* name;
  SerialErrorKind kind;
  const char* reason;
};

TEST(SerialPortOpenFailureTest, NamesThatAreNoSerialDeviceFail) {
  const BadNameCase cases[] = {
      {L"", SerialErrorKind::BadName, SERIAL_TEXT_NO_NAME},
      {L"/dev/vesk-no-such-port", SerialErrorKind::NotFound, "No such file or directory"},
      {L"/dev/null", SerialErrorKind::NotSupported, "Inappropriate ioctl for device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    SerialPort port(c.name);
    port.SetLineSettings({9600, Parity::NONE, 8, StopBits::ONE});
    EXPECT_EQ(port.Open(), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenErrorKind(), c.kind);
    EXPECT_EQ(port.LastOpenError(), c.reason);
    uint8_t byte = 0;
    EXPECT_EQ(port.ReadOneByte(&byte), 0);
  }
}

}  // namespace
