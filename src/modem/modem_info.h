#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Bits of the state word of a group of writable settings.
inline constexpr int32_t STATE_KNOWN = 1;    // current values equal what the modem holds
inline constexpr int32_t STATE_CHANGED = 2;  // the user changed a value since

// Codes of the modem's own serial interface, as they travel on the wire.
inline constexpr int32_t PORT_BAUD_CODES[] = {1, 2, 4, 8, 16, 32, 64, 128};  // 1200 .. 115200
inline constexpr int32_t PORT_PARITY_NONE = 1;
inline constexpr int32_t PORT_PARITY_EVEN = 2;
inline constexpr int32_t PORT_PARITY_ODD = 4;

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
  std::wstring m_deviceMode;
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
};
