/*
 * Keeps the record of the connected modem and the rules for its three writable groups of settings.
 * Reset puts the record back to its starting state: empty texts and lists, -1 for every number and
 * 0 for each group's state word. Each Mark*Edited call works out a group's state word by comparing
 * the values shown in the form with the modem's copies. The interface helpers pack the five port
 * fields into one ModemInterface and unpack them again, so the port group can be compared and
 * assigned as a whole. DeviceModeText turns the device mode into its text.
 */
#include "modem/modem_info.h"

#include <tuple>

#include "modem/modem_texts.h"

// UNKNOWN breaks out of the switch and gets an empty string, and so does any value outside the
// three enumerators.
const wchar_t* DeviceModeText(DeviceMode mode) {
  switch (mode) {
    case DeviceMode::COORDINATOR: return modem_texts::MODE_COORDINATOR;
    case DeviceMode::ROUTER: return modem_texts::MODE_ROUTER;
    case DeviceMode::UNKNOWN: break;
  }
  return L"";
}

// Repeats the member initializers, so a record reused for another modem starts like a new one; the
// constructor calls it too.
void ModemInfo::Reset() {
  for (std::wstring* text : {&m_serialNumber, &m_macAddress, &m_softwareVersion, &m_hardwareVersion, &m_typeDesignation,
                             &m_lastStartEvent, &m_lastErrorEvent, &m_parentMac, &m_coordinatorMac, &m_networkStatus,
                             &m_currentChannel, &m_networkAddress, &m_parentAddress, &m_neighbourCount})
    text->clear();
  m_deviceMode = DeviceMode::UNKNOWN;
  m_blackList.clear();
  m_routerTable.clear();
  for (int32_t* value : {&m_channelList, &m_deviceChannelList, &m_panId, &m_devicePanId, &m_portBaud, &m_portParity,
                         &m_portStopBits, &m_portDataBits, &m_portTimeout, &m_devicePortBaud, &m_devicePortParity,
                         &m_devicePortStopBits, &m_devicePortDataBits, &m_devicePortTimeout, &m_networkStatusCode})
    *value = -1;
  // 0 means neither known nor changed, so an edit made before any read can never drop back to
  // STATE_KNOWN.
  m_channelListState = 0;
  m_panIdState = 0;
  m_portSettingsState = 0;
}

namespace {

// The five codes of the interface in the order of the record's members.
std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> Fields(const ModemInterface& s) {
  // The order here must match the std::tie lists in both Set*Interface methods: baud, parity, stop
  // bits, data bits, time-out.
  return {s.baud, s.parity, s.stopBits, s.dataBits, s.timeout};
}

// From KNOWN (1) an edit that differs gives 1|2 = 3, and an edit back to the modem's value turns 3
// into exactly 1. From 0 any edit gives 2, even one that matches.
void MarkEdited(int32_t& state, bool equalsDevice) {
  state |= STATE_CHANGED;
  if ((state & STATE_KNOWN) && equalsDevice) state = STATE_KNOWN;
}

}  // namespace

void ModemInfo::MarkChannelListEdited() { MarkEdited(m_channelListState, m_channelList == m_deviceChannelList); }

void ModemInfo::MarkPanIdEdited() { MarkEdited(m_panIdState, m_panId == m_devicePanId); }

// All five port fields are compared at once, so the group counts as unchanged only when every
// field equals its device copy.
void ModemInfo::MarkPortSettingsEdited() { MarkEdited(m_portSettingsState, CurrentInterface() == DeviceInterface()); }

ModemInterface ModemInfo::CurrentInterface() const {
  return {m_portBaud, m_portParity, m_portStopBits, m_portDataBits, m_portTimeout};
}

ModemInterface ModemInfo::DeviceInterface() const {
  return {m_devicePortBaud, m_devicePortParity, m_devicePortStopBits, m_devicePortDataBits, m_devicePortTimeout};
}

void ModemInfo::SetCurrentInterface(const ModemInterface& settings) {
  std::tie(m_portBaud, m_portParity, m_portStopBits, m_portDataBits, m_portTimeout) = Fields(settings);
}

void ModemInfo::SetDeviceInterface(const ModemInterface& settings) {
  std::tie(m_devicePortBaud, m_devicePortParity, m_devicePortStopBits, m_devicePortDataBits, m_devicePortTimeout) =
      Fields(settings);
}
