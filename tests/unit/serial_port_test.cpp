// SerialPort's own logic on a scripted device: the name resolved to the device path, the line
// settings handed to the device, and the access pattern (clear errors, then one read or one
// write).
#include <gtest/gtest.h>

#include "scripted_device.h"
#include "serial/serial_port.h"
#include "serial/serial_texts.h"
#include "virtual_clock.h"

namespace {

// A device that refuses to open and says why.
class RefusingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  // Only the reason changes: whether the open fails is still set through m_failOpen.
  std::string LastOpenError() const override { return "Permission denied"; }
  SerialErrorKind LastOpenErrorKind() const override { return SerialErrorKind::AccessDenied; }
};

// A port named COM3 on a scripted device. m_device is a non-owning pointer that stays usable after
// the port has taken ownership.
class SerialPortTest : public testing::Test {
 protected:
  SerialPortTest() {
    // The raw pointer is read out of the handle before handle.owned is moved into the port, since
    // the handle gives it up then.
    auto handle = MakeScriptedDevice(m_clock);
    m_device = handle.device;
    m_port = std::make_unique<SerialPort>(L"COM3", std::move(handle.owned), ScriptedPortPath);
  }

  VirtualClock m_clock;
  ScriptedDevice* m_device = nullptr;
  std::unique_ptr<SerialPort> m_port;
};

// Building the port only stores its name and default line fields; the device is not opened.
TEST_F(SerialPortTest, ConstructionLeavesTheDeviceAlone) {
  EXPECT_EQ(m_port->m_name, L"COM3");
  EXPECT_FALSE(m_port->IsOpen());
  EXPECT_EQ(m_port->m_baudRate, 2048u);
  EXPECT_EQ(m_port->m_parity, 0);
  EXPECT_EQ(m_port->m_byteSize, 8);
  EXPECT_EQ(m_port->m_stopBits, 0);
  EXPECT_EQ(m_device->m_openCount, 0);
}

// The settings, 9 data bits included, reach the scripted device unchanged, and the path is the one
// ScriptedPortPath makes from COM3.
TEST_F(SerialPortTest, OpenHandsPathAndLineSettingsToTheDevice) {
  const LineSettings settings{14400, Parity::ODD, 9, StopBits::TWO};
  m_port->SetLineSettings(settings);
  ASSERT_EQ(m_port->Open(), 0);
  EXPECT_TRUE(m_port->IsOpen());
  EXPECT_EQ(m_device->m_openedPath, "scripted:COM3");
  EXPECT_EQ(m_device->m_openedWith, settings);
  EXPECT_EQ(m_port->LastOpenError(), "");
  EXPECT_EQ(m_port->LastOpenErrorKind(), SerialErrorKind::None);
}

// A failed open leaves nothing to close, so Close must not reach the device.
TEST_F(SerialPortTest, FailedOpenLeavesThePortClosed) {
  m_device->m_failOpen = true;
  EXPECT_EQ(m_port->Open(), 1);
  EXPECT_FALSE(m_port->IsOpen());
  m_port->Close();
  EXPECT_EQ(m_device->m_closeCount, 0);
}

// The second Open reports Busy without opening the device again, and the first opening keeps
// working: a fed byte is still read.
TEST_F(SerialPortTest, SecondOpenOfAnOpenPortFailsAndKeepsItOpen) {
  ASSERT_EQ(m_port->Open(), 0);
  EXPECT_EQ(m_port->Open(), 1);
  EXPECT_EQ(m_port->LastOpenErrorKind(), SerialErrorKind::Busy);
  EXPECT_EQ(m_port->LastOpenError(), SERIAL_TEXT_ALREADY_OPEN);
  EXPECT_EQ(m_device->m_openCount, 1);
  EXPECT_TRUE(m_port->IsOpen());
  m_device->Feed({0x3C});
  uint8_t byte = 0;
  EXPECT_EQ(m_port->ReadOneByte(&byte), 1);
  EXPECT_EQ(byte, 0x3C);
}

// The failure reason and kind come from the device. A later successful Open resets both to empty
// and None.
TEST(SerialPortFailureTest, TheDevicesReasonIsKeptUntilTheNextOpen) {
  VirtualClock clock;
  auto owned = std::make_unique<RefusingDevice>(clock);
  RefusingDevice* device = owned.get();
  device->m_failOpen = true;
  SerialPort port(L"COM9", std::move(owned), ScriptedPortPath);
  EXPECT_EQ(port.Open(), 1);
  EXPECT_EQ(port.LastOpenError(), "Permission denied");
  EXPECT_EQ(port.LastOpenErrorKind(), SerialErrorKind::AccessDenied);
  device->m_failOpen = false;
  EXPECT_EQ(port.Open(), 0);
  EXPECT_EQ(port.LastOpenError(), "");
  EXPECT_EQ(port.LastOpenErrorKind(), SerialErrorKind::None);
}

// A name is resolved at each Open, right before the device opens; a name that stands for no
// device fails without touching the device.
TEST(SerialPortNameTest, NamesAreResolvedWhenThePortOpens) {
  VirtualClock clock;
  auto handle = MakeScriptedDevice(clock);
  std::optional<std::string> device = std::nullopt;
  int lookups = 0;
  // The lookup counts its calls and checks the name it gets, so the test can show when and how
  // often the port resolves.
  SerialPort port(L"COM5", std::move(handle.owned), [&](const std::wstring& name) {
    ++lookups;
    EXPECT_EQ(name, L"COM5");
    return device;
  });
  // Construction does not resolve the name.
  EXPECT_EQ(lookups, 0);

  // The lookup gives no path, so Open fails as NotFound before the device is opened.
  EXPECT_EQ(port.Open(), 1);
  EXPECT_EQ(port.LastOpenErrorKind(), SerialErrorKind::NotFound);
  EXPECT_EQ(port.LastOpenError(), SERIAL_TEXT_UNKNOWN_NAME);
  EXPECT_EQ(handle.device->m_openCount, 0);

  device = "/dev/ttyUSB1";  // the map changed: the next Open finds the port
  EXPECT_EQ(port.Open(), 0);
  EXPECT_EQ(handle.device->m_openedPath, "/dev/ttyUSB1");
  // One lookup per Open: a failed open and a successful one make two.
  EXPECT_EQ(lookups, 2);
}

// An empty name fails as BadName before the device is opened.
TEST(SerialPortNameTest, EmptyNameIsNoPortName) {
  VirtualClock clock;
  auto handle = MakeScriptedDevice(clock);
  SerialPort port(L"", std::move(handle.owned), ScriptedPortPath);
  EXPECT_EQ(port.Open(), 1);
  EXPECT_EQ(port.LastOpenErrorKind(), SerialErrorKind::BadName);
  EXPECT_EQ(port.LastOpenError(), SERIAL_TEXT_NO_NAME);
  EXPECT_EQ(handle.device->m_openCount, 0);
}

TEST_F(SerialPortTest, NonzeroErrorMaskSkipsThatReadOrWrite) {
  ASSERT_EQ(m_port->Open(), 0);
  m_device->Feed({0x3C, 0x8A});
  // Each access takes the next queued mask in the clear-errors step: 0x0008 goes to the read and
  // 0x0004 to the write.
  m_device->m_errorMasks = {0x0008, 0x0004};
  const uint8_t frame[] = {0x3C, 0x0A, 0x00, 0x0A, 0x3E};
  uint8_t byte = 0xEE;

  // A nonzero mask skips only the read: the device is never asked, and the queued byte stays for
  // the next read.
  EXPECT_EQ(m_port->ReadOneByte(&byte), 0);  // frame error: no read
  EXPECT_EQ(byte, 0xEE);
  EXPECT_EQ(m_device->m_readCount, 0);
  EXPECT_EQ(m_port->WriteFrame(frame, sizeof frame), 0u);  // parity error: no write
  EXPECT_TRUE(m_device->m_written.empty());

  // The masks are used up: the next attempts go through, and nothing was lost.
  EXPECT_EQ(m_port->ReadOneByte(&byte), 1);
  EXPECT_EQ(byte, 0x3C);
  EXPECT_EQ(m_port->WriteFrame(frame, sizeof frame), sizeof frame);
  ASSERT_EQ(m_device->m_written.size(), 1u);
  EXPECT_EQ(Hex(m_device->m_written[0]), "3C 0A 00 0A 3E");
  EXPECT_EQ(m_device->m_readCount, 1);
}

// While the port is closed, read and write return 0 at once and never reach the device.
TEST_F(SerialPortTest, ClosedPortNeitherClearsNorReadsNorWrites) {
  m_device->Feed({0x3C});
  m_device->m_errorMasks = {0x0008};
  const uint8_t frame[] = {0x3C, 0x0A, 0x00, 0x0A, 0x3E};
  uint8_t byte = 0xEE;
  // Runs once before any Open and once after an Open and Close, so both closed states are checked
  // the same way.
  for (int round = 0; round < 2; ++round) {  // never opened, then opened and closed
    SCOPED_TRACE(round == 0 ? "never opened" : "closed again");
    EXPECT_EQ(m_port->ReadOneByte(&byte), 0);
    EXPECT_EQ(m_port->WriteFrame(frame, sizeof frame), 0u);
    EXPECT_EQ(byte, 0xEE);
    EXPECT_EQ(m_device->m_readCount, 0);
    EXPECT_TRUE(m_device->m_written.empty());
    // The mask queue still holds its single entry, which shows no clear-errors call was made
    // either.
    EXPECT_EQ(m_device->m_errorMasks.size(), 1u);  // no error clearing either
    ASSERT_EQ(m_port->Open(), 0);
    m_port->Close();
  }
  // One device close per Open and Close round.
  EXPECT_EQ(m_device->m_closeCount, 2);
}

// Close on a port that is not open does nothing, whether it was never opened or already closed, so
// only one device close is counted.
TEST_F(SerialPortTest, CloseOnAClosedPortDoesNothing) {
  m_port->Close();
  EXPECT_EQ(m_device->m_closeCount, 0);
  ASSERT_EQ(m_port->Open(), 0);
  m_port->Close();
  m_port->Close();
  EXPECT_EQ(m_device->m_closeCount, 1);
}

}  // namespace
