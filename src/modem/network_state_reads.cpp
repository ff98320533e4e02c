// Reads of the modem's present network state: channel, status, addresses, MACs, neighbours
// and black list, decoded into display texts of ModemInfo when the answer arrives.
#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/wire_payload.h"

namespace {

// Pause after every step of the sequence, milliseconds.
constexpr int64_t STEP_PAUSE_MS = 100;
// The black list answer may announce up to 255 entries: its area takes a whole payload.
constexpr size_t BLACK_LIST_BUFFER_SIZE = 255;

// A count or channel byte: 0xFF means "no value", otherwise at least two decimal digits.
std::wstring CountText(uint8_t byte) {
  if (byte == 0xFF) return modem_texts::NO_VALUE;
  return fmt::sprintf(modem_texts::COUNT_FORMAT, static_cast<int>(byte));
}

}  // namespace

int ModemClient::ReadNetworkState() {
  m_info.Reset();
  int (ModemClient::*const steps[])() = {
      &ModemClient::ReadCurrentChannel, &ModemClient::ReadNetworkStatus, &ModemClient::ReadNetworkAddress,
      &ModemClient::ReadParentAddress,  &ModemClient::ReadParentMac,     &ModemClient::ReadCoordinatorMac,
      &ModemClient::ReadNeighbourCount, &ModemClient::ReadBlackList,
  };
  for (auto step : steps) {
    const int result = (this->*step)();
    m_clock.SleepMs(STEP_PAUSE_MS);
    if (result != 0) return 1;
  }
  return 0;
}

int ModemClient::ReadCurrentChannel() {
  m_info.m_currentChannel.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(
          {CMD_CURRENT_CHANNEL, {}, modem_texts::READ_CURRENT_CHANNEL, modem_texts::READ_CURRENT_CHANNEL_NO_ANSWER},
          ResponseCode(CMD_CURRENT_CHANNEL), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_currentChannel = CountText(buffer[0]);
  return 0;
}

int ModemClient::ReadNetworkStatus() {
  m_info.m_networkStatus.clear();
  m_info.m_networkStatusCode = -1;
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_NETWORK_STATUS, {}, modem_texts::READ_NETWORK_STATUS, modem_texts::READ_NETWORK_STATUS_NO_ANSWER},
               ResponseCode(CMD_NETWORK_STATUS), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_networkStatus = NetworkStatusText(buffer[0]);
  m_info.m_networkStatusCode = buffer[0];
  return 0;
}

int ModemClient::ReadNetworkAddress() {
  m_info.m_networkAddress.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(
          {CMD_NETWORK_ADDRESS, {}, modem_texts::READ_NETWORK_ADDRESS, modem_texts::READ_NETWORK_ADDRESS_NO_ANSWER},
          ResponseCode(CMD_NETWORK_ADDRESS), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_networkAddress = NetworkAddressText(buffer);
  return 0;
}

int ModemClient::ReadParentAddress() {
  m_info.m_parentAddress.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_PARENT_ADDRESS, {}, modem_texts::READ_PARENT_ADDRESS, modem_texts::READ_PARENT_ADDRESS_NO_ANSWER},
               ResponseCode(CMD_PARENT_ADDRESS), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_parentAddress = NetworkAddressText(buffer);
  return 0;
}

int ModemClient::ReadParentMac() {
  m_info.m_parentMac.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_PARENT_MAC, {}, modem_texts::READ_PARENT_MAC, modem_texts::READ_PARENT_MAC_NO_ANSWER},
               ResponseCode(CMD_PARENT_MAC), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_parentMac = MacAddressText(buffer);
  return 0;
}

int ModemClient::ReadCoordinatorMac() {
  m_info.m_coordinatorMac.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(
          {CMD_COORDINATOR_MAC, {}, modem_texts::READ_COORDINATOR_MAC, modem_texts::READ_COORDINATOR_MAC_NO_ANSWER},
          ResponseCode(CMD_COORDINATOR_MAC), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_coordinatorMac = MacAddressText(buffer);
  return 0;
}

int ModemClient::ReadNeighbourCount() {
  m_info.m_neighbourCount.clear();
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(
          {CMD_NEIGHBOUR_COUNT, {}, modem_texts::READ_NEIGHBOUR_COUNT, modem_texts::READ_NEIGHBOUR_COUNT_NO_ANSWER},
          ResponseCode(CMD_NEIGHBOUR_COUNT), m_timeoutSec, buffer) != 0)
    return 1;
  m_info.m_neighbourCount = CountText(buffer[0]);
  return 0;
}

int ModemClient::ReadBlackList() {
  m_info.m_blackList.clear();
  uint8_t buffer[BLACK_LIST_BUFFER_SIZE];
  if (Exchange({CMD_BLACK_LIST, {}, modem_texts::READ_BLACK_LIST, modem_texts::READ_BLACK_LIST_NO_ANSWER},
               ResponseCode(CMD_BLACK_LIST), m_timeoutSec, buffer) != 0)
    return 1;
  // Byte 0 is the number of entries, then two bytes per entry, high byte first. Decoding stops
  // at the end of the payload that arrived: an entry the modem announced but did not send is
  // not invented.
  const size_t received = m_responseLength < sizeof buffer ? m_responseLength : sizeof buffer;
  const size_t sent = received > 0 ? (received - 1) / 2 : 0;
  const size_t count = buffer[0] < sent ? buffer[0] : sent;
  for (size_t i = 0; i < count; ++i) m_info.m_blackList.push_back(Big16(buffer + 1 + 2 * i));
  return 0;
}
