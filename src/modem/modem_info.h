#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/interface_codes.h"

// Bits of the state word of a group of writable settings.
inline constexpr int32_t STATE_KNOWN = 1;    // current values equal what the modem holds
inline constexpr int32_t STATE_CHANGED = 2;  // the user changed a value since

// The modem's part in the network, from the device-type byte (0: coordinator); its text is
// looked up where it is shown (DeviceModeText in modem/modem_texts.h).
enum class DeviceMode : int8_t { UNKNOWN = -1, COORDINATOR = 0, ROUTER = 1 };
// "координатор", "роутер"; empty when the mode is not known.
const wchar_t* DeviceModeText(DeviceMode mode);

// One row of the coordinator's router table.
struct RouterEntry {
  std::wstring m_serialNumber;
  std::wstring m_macAddress;
  int32_t m_networkAddress = 0xFFFF;
  int32_t m_parentAddress = 0xFFFF;
  std::wstring m_status;
  // The restart reason code behind m_status, for front ends that report codes (-1: none).
  int32_t m_statusCode = -1;
};

// Everything the tool knows about the connected modem.
class ModemInfo {
 public:
  ModemInfo() { Reset(); }
  void Reset();

  std::wstring m_serialNumber;
  std::wstring m_macAddress;
  std::wstring m_softwareVersion;
  std::wstring m_hardwareVersion;
  std::wstring m_typeDesignation;
  DeviceMode m_deviceMode = DeviceMode::UNKNOWN;
  std::wstring m_lastStartEvent;
  std::wstring m_lastErrorEvent;
  std::wstring m_parentMac;
  std::wstring m_coordinatorMac;
  std::wstring m_networkStatus;
  std::wstring m_currentChannel;
  std::wstring m_networkAddress;
  std::wstring m_parentAddress;
  std::wstring m_neighbourCount;
  std::vector<int32_t> m_blackList;
  std::vector<RouterEntry> m_routerTable;
  int32_t m_channelList = -1;
  int32_t m_deviceChannelList = -1;
  int32_t m_channelListState = 0;
  int32_t m_panId = -1;
  int32_t m_devicePanId = -1;
  int32_t m_panIdState = 0;
  int32_t m_portBaud = -1;
  int32_t m_portParity = -1;
  int32_t m_portStopBits = -1;
  int32_t m_portDataBits = -1;
  int32_t m_portTimeout = -1;
  int32_t m_devicePortBaud = -1;
  int32_t m_devicePortParity = -1;
  int32_t m_devicePortStopBits = -1;
  int32_t m_devicePortDataBits = -1;
  int32_t m_devicePortTimeout = -1;
  int32_t m_portSettingsState = 0;
  // The network status byte behind m_networkStatus, for front ends that report codes
  // (-1 until it is read).
  int32_t m_networkStatusCode = -1;

  // Change marking of the form: store the new current value(s) first, then call the
  // group's Mark*Edited, which sets STATE_CHANGED and falls back to exactly STATE_KNOWN
  // when the group is known and every current value equals its device copy.
  void MarkChannelListEdited();
  void MarkPanIdEdited();
  void MarkPortSettingsEdited();

  // The interface settings as one value: the current ones (m_portBaud ... m_portTimeout) and
  // the modem's copies (m_devicePortBaud ... m_devicePortTimeout).
  ModemInterface CurrentInterface() const;
  ModemInterface DeviceInterface() const;
  void SetCurrentInterface(const ModemInterface& settings);
  void SetDeviceInterface(const ModemInterface& settings);
};
