#include "modem/modem_info.h"

void ModemInfo::Reset() {
  for (std::wstring* text :
       {&m_serialNumber, &m_macAddress, &m_softwareVersion, &m_hardwareVersion, &m_typeDesignation, &m_deviceMode,
        &m_lastStartEvent, &m_lastErrorEvent, &m_parentMac, &m_coordinatorMac, &m_networkStatus, &m_currentChannel,
        &m_networkAddress, &m_parentAddress, &m_neighbourCount})
    text->clear();
  m_blackList.clear();
  m_routerTable.clear();
  for (int32_t* value : {&m_channelList, &m_deviceChannelList, &m_panId, &m_devicePanId, &m_portBaud, &m_portParity,
                         &m_portStopBits, &m_portDataBits, &m_portTimeout, &m_devicePortBaud, &m_devicePortParity,
                         &m_devicePortStopBits, &m_devicePortDataBits, &m_devicePortTimeout, &m_networkStatusCode})
    *value = -1;
  m_channelListState = 0;
  m_panIdState = 0;
  m_portSettingsState = 0;
}

namespace {

void MarkEdited(int32_t& state, bool equalsDevice) {
  state |= STATE_CHANGED;
  if ((state & STATE_KNOWN) && equalsDevice) state = STATE_KNOWN;
}

}  // namespace

void ModemInfo::MarkChannelListEdited() { MarkEdited(m_channelListState, m_channelList == m_deviceChannelList); }

void ModemInfo::MarkPanIdEdited() { MarkEdited(m_panIdState, m_panId == m_devicePanId); }

void ModemInfo::MarkPortSettingsEdited() {
  MarkEdited(m_portSettingsState, m_portBaud == m_devicePortBaud && m_portParity == m_devicePortParity &&
                                      m_portStopBits == m_devicePortStopBits &&
                                      m_portDataBits == m_devicePortDataBits && m_portTimeout == m_devicePortTimeout);
}
