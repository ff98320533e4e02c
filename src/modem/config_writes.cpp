// Changing the modem's settings: validation of the edited groups of settings, the four set/save
// commands and the write plan that sends the changed groups and has the modem store them.
#include "modem/channel_mask.h"
#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "protocol/interface_codes.h"
#include "protocol/frame.h"

namespace texts = modem_texts;

namespace {

// Pause after every command of the plan that succeeded, the save included.
constexpr int64_t STEP_PAUSE_MS = 100;
// Accepted channel masks: from channel 1 alone up to every channel.
constexpr uint32_t CHANNEL_LIST_MIN = ChannelBit(1);
constexpr uint32_t CHANNEL_LIST_MAX = CHANNEL_MASK_ALL;
constexpr int32_t PAN_ID_MAX = 0xFFFF;

bool IsChanged(int32_t state) { return (state & STATE_CHANGED) != 0; }

}  // namespace

int ModemClient::ValidateChanges() {
  const ModemInfo& info = m_info;
  const wchar_t* failure = nullptr;
  if (IsChanged(info.m_channelListState)) {
    const auto mask = static_cast<uint32_t>(info.m_channelList);
    if (mask < CHANNEL_LIST_MIN || mask > CHANNEL_LIST_MAX) failure = texts::INVALID_CHANNEL_LIST;
  }
  if (!failure && IsChanged(info.m_panIdState)) {
    if (info.m_panId < 0 || info.m_panId > PAN_ID_MAX) failure = texts::INVALID_PAN_ID;
  }
  if (!failure && IsChanged(info.m_portSettingsState)) {
    if (PortCodeIndex(PORT_BAUD_CHOICES, info.m_portBaud) < 0)
      failure = texts::INVALID_PORT_BAUD;
    else if (PortCodeIndex(PORT_PARITY_CHOICES, info.m_portParity) < 0)
      failure = texts::INVALID_PORT_PARITY;
    else if (PortCodeIndex(PORT_STOP_BITS_CHOICES, info.m_portStopBits) < 0)
      failure = texts::INVALID_PORT_STOP_BITS;
    else if (PortCodeIndex(PORT_DATA_BITS_CHOICES, info.m_portDataBits) < 0)
      failure = texts::INVALID_PORT_DATA_BITS;
    else if (!IsPortTimeout(info.m_portTimeout))
      failure = texts::INVALID_PORT_TIMEOUT;
  }
  return failure ? Fail(FailureKind::REFUSED, failure) : 0;
}

int ModemClient::WriteChanges() {
  ModemInfo& info = m_info;
  const bool channelListChanged = IsChanged(info.m_channelListState);
  const bool panIdChanged = IsChanged(info.m_panIdState);
  const bool portSettingsChanged = IsChanged(info.m_portSettingsState);

  if (!channelListChanged && !panIdChanged && !portSettingsChanged)
    return Fail(FailureKind::REFUSED, texts::PLAN_NOTHING_CHANGED);
  // Fixed order: channel list, PAN ID, interface settings, then the save as a request of its own.
  struct Step {
    bool run;
    const wchar_t* planText;
    int (ModemClient::*command)();
  };
  const Step steps[] = {
      {channelListChanged, texts::PLAN_CHANNEL_LIST, &ModemClient::SetChannelList},
      {panIdChanged, texts::PLAN_PAN_ID, &ModemClient::SetPanId},
      {portSettingsChanged, texts::PLAN_PORT_SETTINGS, &ModemClient::SetPortSettings},
      {true, texts::PLAN_SAVE, &ModemClient::SaveSettings},
  };
  for (const Step& step : steps) {
    if (!step.run) continue;
    SetStatus(step.planText);
    if (const int result = (this->*step.command)(); result != 0) return result;
    m_clock.SleepMs(STEP_PAUSE_MS);
  }

  // Only now, with every group written and stored, the modem holds the current values.
  if (channelListChanged) {
    info.m_deviceChannelList = info.m_channelList;
    info.m_channelListState = STATE_KNOWN;
  }
  if (panIdChanged) {
    info.m_devicePanId = info.m_panId;
    info.m_panIdState = STATE_KNOWN;
  }
  if (portSettingsChanged) {
    info.SetDeviceInterface(info.CurrentInterface());
    info.m_portSettingsState = STATE_KNOWN;
  }
  return 0;
}

int ModemClient::SetChannelList() {
  const auto payload = Big32Bytes(static_cast<uint32_t>(m_info.m_channelList));
  uint8_t b[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_CHANNEL_LIST, payload, texts::SET_CHANNEL_LIST, texts::SET_CHANNEL_LIST_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_CHANNEL_LIST), m_timeoutSec, b) != 0) return 1;
  // The first payload byte of a set or save answer: 0 = done.
  return b[0] == 0 ? 0 : Fail(FailureKind::REFUSED, texts::SET_CHANNEL_LIST_FAILED);
}

int ModemClient::SetPanId() {
  const auto payload = Big16Bytes(static_cast<uint16_t>(m_info.m_panId));
  uint8_t b[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_PAN_ID, payload, texts::SET_PAN_ID, texts::SET_PAN_ID_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_PAN_ID), m_timeoutSec, b) != 0) return 1;
  return b[0] == 0 ? 0 : Fail(FailureKind::REFUSED, texts::SET_PAN_ID_FAILED);
}

int ModemClient::SetPortSettings() {
  const auto payload = WireOfInterface(m_info.CurrentInterface());
  uint8_t b[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_PORT_SETTINGS, payload, texts::SET_PORT_SETTINGS, texts::SET_PORT_SETTINGS_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_PORT_SETTINGS), m_timeoutSec, b) != 0) return 1;
  return b[0] == 0 ? 0 : Fail(FailureKind::REFUSED, texts::SET_PORT_SETTINGS_FAILED);
}

int ModemClient::SaveSettings() {
  uint8_t b[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_SAVE, {}, texts::SAVE_SETTINGS, texts::SAVE_SETTINGS_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_SAVE), m_timeoutSec, b) != 0) return 1;
  // A save answer without payload is a failure; judged by the length, since an event frame
  // during the wait leaves zeros where its payload was.
  const uint8_t result = m_responseLength == 0 ? 0xFF : b[0];
  return result == 0 ? 0 : Fail(FailureKind::REFUSED, texts::SAVE_SETTINGS_FAILED);
}
