// The modem's interface settings as one value: the wire's order and the line settings they
// stand for.
#include <gtest/gtest.h>

#include <string>

#include "modem/modem_info.h"
#include "protocol/interface_codes.h"

namespace {

// The wire order is baud, data bits, parity, stop bits, timeout, which is not the struct's field
// order. So the second wire byte (2) must land in dataBits and the third (4) in parity.
TEST(InterfaceCodesTest, WireOrderIsRateDataBitsParityStopBitsTimeout) {
  const uint8_t wire[] = {8, 2, 4, 1, 10};
  const ModemInterface settings = InterfaceOfWire(wire);
  EXPECT_EQ(settings, (ModemInterface{.baud = 8, .parity = 4, .stopBits = 1, .dataBits = 2, .timeout = 10}));
  EXPECT_EQ(WireOfInterface(settings), (std::array<uint8_t, INTERFACE_WIRE_SIZE>{8, 2, 4, 1, 10}));
  // Each code travels as its low byte.
  EXPECT_EQ(WireOfInterface(ModemInterface{}), (std::array<uint8_t, INTERFACE_WIRE_SIZE>{255, 255, 255, 255, 255}));
}

// Each code is one bit of its table: baud 16 is 14400, parity 2 is even, data-bit code 1 is 8 bits
// and stop-bit code 2 is two. A code outside its table, such as baud 3 or data bits 0, gives no
// line settings, and the timeout plays no part.
TEST(InterfaceCodesTest, LineSettingsOfKnownCodesOnly) {
  EXPECT_EQ(LineSettingsOfInterface({.baud = 16, .parity = 2, .stopBits = 2, .dataBits = 1, .timeout = 0}),
            (LineSettings{14400, Parity::EVEN, 8, StopBits::TWO}));
  EXPECT_FALSE(LineSettingsOfInterface({.baud = 3, .parity = 1, .stopBits = 1, .dataBits = 1, .timeout = 0}));
  EXPECT_FALSE(LineSettingsOfInterface({.baud = 8, .parity = 3, .stopBits = 1, .dataBits = 1, .timeout = 0}));
  EXPECT_FALSE(LineSettingsOfInterface({.baud = 8, .parity = 1, .stopBits = 3, .dataBits = 1, .timeout = 0}));
  EXPECT_FALSE(LineSettingsOfInterface({.baud = 8, .parity = 1, .stopBits = 1, .dataBits = 0, .timeout = 0}));
}

// SetDeviceInterface and SetCurrentInterface write the device copies and the current fields as one
// value. With the group known, an odd-parity edit differs from the read code 1 and adds
// STATE_CHANGED. Going back to PORT_PARITY_NONE clears that bit, so this constant equals the read
// code 1.
TEST(InterfaceCodesTest, RecordGivesAndTakesTheInterfaceAsOneValue) {
  ModemInfo info;
  EXPECT_EQ(info.CurrentInterface(), ModemInterface{});
  const ModemInterface read{.baud = 8, .parity = 1, .stopBits = 1, .dataBits = 1, .timeout = 10};
  info.SetDeviceInterface(read);
  info.SetCurrentInterface(read);
  EXPECT_EQ(info.m_devicePortBaud, 8);
  EXPECT_EQ(info.m_portTimeout, 10);
  EXPECT_EQ(info.DeviceInterface(), read);
  info.m_portSettingsState = STATE_KNOWN;
  info.m_portParity = PORT_PARITY_ODD;
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN | STATE_CHANGED);
  info.m_portParity = PORT_PARITY_NONE;
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN);
}

// A fresh record holds the UNKNOWN mode, which maps to an empty string.
TEST(InterfaceCodesTest, DeviceModeTextIsLookedUpFromTheCode) {
  EXPECT_EQ(std::wstring(DeviceModeText(DeviceMode::COORDINATOR)), L"координатор");
  EXPECT_EQ(std::wstring(DeviceModeText(DeviceMode::ROUTER)), L"роутер");
  EXPECT_EQ(std::wstring(DeviceModeText(DeviceMode::UNKNOWN)), L"");
  EXPECT_EQ(ModemInfo{}.m_deviceMode, DeviceMode::UNKNOWN);
}

}  // namespace
