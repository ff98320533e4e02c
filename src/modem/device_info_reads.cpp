// The device information read: identity, versions and the three writable groups of settings,
// read into the record by eight requests without payload.
#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/wire_payload.h"

namespace texts = modem_texts;

namespace {

// Pause after every step of the sequence, whether it ran or was skipped.
constexpr int64_t STEP_PAUSE_MS = 100;

}  // namespace

// Runs the eight reads in a fixed order. After the first failure the later reads no longer run,
// but their pauses are still taken unless a stop was requested or the device is gone. The result
// is the first failure's result. For example, a failed serial number read with the port still
// present returns 1 after eight pauses of 100 ms.
int ModemClient::ReadDeviceInfo() {
  using Read = int (ModemClient::*)();
  static constexpr Read STEPS[] = {
      &ModemClient::ReadSerialNumber,    &ModemClient::ReadMacAddress,   &ModemClient::ReadSoftwareVersion,
      &ModemClient::ReadHardwareVersion, &ModemClient::ReadPanId,        &ModemClient::ReadChannelList,
      &ModemClient::ReadDeviceType,      &ModemClient::ReadPortSettings,
  };
  m_info.Reset();
  int result = 0;
  for (Read step : STEPS) {
    // Only the first nonzero result is kept, and no read runs after it.
    if (result == 0) result = (this->*step)();
    // A stopped read, or one whose device has gone, ends now, without the pauses of the
    // steps it no longer runs.
    if (result != 0 && (StopRequested() || m_port.DeviceGone())) break;
    m_clock.SleepMs(STEP_PAUSE_MS);
  }
  return result;
}

int ModemClient::ReadSerialNumber() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  // A nonzero Exchange result ends the step with 1, so the buffer is used only after an answer
  // that came back.
  if (Exchange({CMD_SERIAL_NUMBER, {}, texts::READ_SERIAL_NUMBER, texts::READ_SERIAL_NUMBER_NO_ANSWER},
               ResponseCode(CMD_SERIAL_NUMBER), m_timeoutSec, b))
    return 1;
  // One character per byte, its code the byte's value; zero bytes stay in the text.
  std::wstring serial;
  // Exactly SERIAL_NUMBER_LENGTH bytes are taken, whatever the answer's length.
  for (size_t i = 0; i < SERIAL_NUMBER_LENGTH; ++i) serial.push_back(static_cast<wchar_t>(b[i]));
  m_info.m_serialNumber = serial;
  return 0;
}

int ModemClient::ReadMacAddress() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_MAC_ADDRESS, {}, texts::READ_MAC_ADDRESS, texts::READ_MAC_ADDRESS_NO_ANSWER},
               ResponseCode(CMD_MAC_ADDRESS), m_timeoutSec, b))
    return 1;
  m_info.m_macAddress = MacAddressText(b);
  return 0;
}

int ModemClient::ReadSoftwareVersion() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_SOFTWARE_VERSION, {}, texts::READ_SOFTWARE_VERSION, texts::READ_SOFTWARE_VERSION_NO_ANSWER},
               ResponseCode(CMD_SOFTWARE_VERSION), m_timeoutSec, b))
    return 1;
  // The first four bytes fill the four fields of the format.
  m_info.m_softwareVersion =
      fmt::sprintf(texts::SOFTWARE_VERSION_FORMAT, unsigned{b[0]}, unsigned{b[1]}, unsigned{b[2]}, unsigned{b[3]});
  return 0;
}

int ModemClient::ReadHardwareVersion() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_HARDWARE_VERSION, {}, texts::READ_HARDWARE_VERSION, texts::READ_HARDWARE_VERSION_NO_ANSWER},
               ResponseCode(CMD_HARDWARE_VERSION), m_timeoutSec, b))
    return 1;
  // Byte 6 of the same answer gives the hardware version, and TypeDesignationText reads the same
  // buffer.
  m_info.m_hardwareVersion = fmt::sprintf(texts::HARDWARE_VERSION_FORMAT, unsigned{b[6]});
  m_info.m_typeDesignation = TypeDesignationText(b);
  return 0;
}

int ModemClient::ReadPanId() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_PAN_ID, {}, texts::READ_PAN_ID, texts::READ_PAN_ID_NO_ANSWER}, ResponseCode(CMD_PAN_ID),
               m_timeoutSec, b))
    return 1;
  m_info.m_panId = Big16(b);
  // Setting the device's copy and STATE_KNOWN marks the PAN ID as unchanged; WriteChanges writes
  // only groups marked STATE_CHANGED and afterwards sets the same pair.
  m_info.m_devicePanId = m_info.m_panId;
  m_info.m_panIdState = STATE_KNOWN;
  return 0;
}

int ModemClient::ReadChannelList() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_CHANNEL_LIST, {}, texts::READ_CHANNEL_LIST, texts::READ_CHANNEL_LIST_NO_ANSWER},
               ResponseCode(CMD_CHANNEL_LIST), m_timeoutSec, b))
    return 1;
  // All 32 bits as sent, byte 0 highest.
  m_info.m_channelList = static_cast<int32_t>(Big32(b));
  // As with the PAN ID, the device copy and STATE_KNOWN leave the channel list unchanged until it
  // is edited.
  m_info.m_deviceChannelList = m_info.m_channelList;
  m_info.m_channelListState = STATE_KNOWN;
  return 0;
}

int ModemClient::ReadDeviceType() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_DEVICE_TYPE, {}, texts::READ_DEVICE_TYPE, texts::READ_DEVICE_TYPE_NO_ANSWER},
               ResponseCode(CMD_DEVICE_TYPE), m_timeoutSec, b))
    return 1;
  // A first byte of 0 means coordinator; any other value gives router.
  m_info.m_deviceMode = b[0] == 0 ? DeviceMode::COORDINATOR : DeviceMode::ROUTER;
  return 0;
}

int ModemClient::ReadPortSettings() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_PORT_SETTINGS, {}, texts::READ_PORT_SETTINGS, texts::READ_PORT_SETTINGS_NO_ANSWER},
               ResponseCode(CMD_PORT_SETTINGS), m_timeoutSec, b))
    return 1;
  // Only the first INTERFACE_WIRE_SIZE bytes of the buffer are decoded as the interface settings.
  const ModemInterface settings =
      InterfaceOfWire(std::span<const uint8_t, INTERFACE_WIRE_SIZE>(b, INTERFACE_WIRE_SIZE));
  m_info.SetCurrentInterface(settings);
  // Both copies get the same settings, so the interface group starts out unchanged.
  m_info.SetDeviceInterface(settings);
  m_info.m_portSettingsState = STATE_KNOWN;
  return 0;
}
