// Commands on the coordinator's router table: INFO TABLE, INFO TABLE CLEAR and LEAVE NET.
#include <algorithm>
#include <cstring>

#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "modem/serial_number_bytes.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/wire_payload.h"

std::atomic<int32_t> g_leaveNetSequence{0};

namespace {

constexpr int32_t INFO_TABLE_CLEAR_TIMEOUT_SEC = 100;
constexpr int32_t LEAVE_NET_FIRST_TIMEOUT_SEC = 10;
constexpr int32_t LEAVE_NET_SECOND_TIMEOUT_SEC = 190;

RouterEntry DecodeEntry(const uint8_t* entry) {
  const RouterEntryBytes bytes = ReadRouterEntry(entry);
  RouterEntry row;
  // Nine single-byte characters, each the character whose code is the byte, zero bytes
  // included, like the modem's own serial number: LEAVE NET sends the same nine bytes back.
  for (uint8_t c : bytes.serialNumber) row.m_serialNumber.push_back(static_cast<wchar_t>(c));
  row.m_macAddress = MacAddressText(bytes.mac.data());
  row.m_networkAddress = bytes.networkAddress;
  row.m_parentAddress = bytes.parentAddress;
  row.m_status = RestartReasonText(bytes.restartReason);
  row.m_statusCode = bytes.restartReason;
  return row;
}

// The next LEAVE NET sequence number: 1 to 254 in turn, never 0 or 255.
int32_t AdvanceLeaveNetSequence() {
  int32_t next = g_leaveNetSequence.load() + 1;
  if (next >= 255 || next < 1) next = 1;
  g_leaveNetSequence.store(next);
  return next;
}

}  // namespace

int ModemClient::ReadInfoTable() {
  m_info.m_routerTable.clear();
  // One request; the table arrives in fragments of up to ten entries.
  uint8_t buffer[INFO_TABLE_BUFFER_SIZE];
  const ModemRequest request{CMD_INFO_TABLE, {}, modem_texts::INFO_TABLE, modem_texts::INFO_TABLE_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_INFO_TABLE), m_timeoutSec, buffer) != 0) return 1;
  size_t taken = 0;
  for (;;) {
    const size_t tableSize = Big16(buffer);
    if (tableSize == 0 && taken == 0) {
      SetStatus(modem_texts::INFO_TABLE_EMPTY);
      return 0;
    }
    // A fragment announcing no more entries than already taken (the table shrank between
    // fragments) ends the read with the rows taken so far.
    if (tableSize <= taken) {
      SetStatus(modem_texts::INFO_TABLE_DONE);
      return 0;
    }
    const size_t count = std::min(ROUTER_ENTRIES_PER_FRAGMENT, tableSize - taken);
    for (size_t i = 0; i < count; ++i)
      m_info.m_routerTable.push_back(DecodeEntry(buffer + INFO_TABLE_HEADER_SIZE + ROUTER_ENTRY_SIZE * i));
    taken += count;
    if (taken == tableSize) {
      SetStatus(modem_texts::INFO_TABLE_DONE);
      return 0;
    }
    if (AwaitAnswer(ResponseCode(CMD_INFO_TABLE), m_timeoutSec, buffer, modem_texts::INFO_TABLE_NO_ANSWER) != 0)
      return 1;
  }
}

int ModemClient::ClearInfoTable() {
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_INFO_TABLE, std::span(&INFO_TABLE_CLEAR_PAYLOAD, 1), modem_texts::INFO_TABLE_CLEAR,
                             modem_texts::INFO_TABLE_CLEAR_NO_ANSWER};
  if (Exchange(request, ResponseCode(CMD_INFO_TABLE), INFO_TABLE_CLEAR_TIMEOUT_SEC, buffer) != 0) return 1;
  // The local table is emptied only once the coordinator has answered, whatever it answered.
  m_info.m_routerTable.clear();
  SetStatus(modem_texts::INFO_TABLE_CLEARED);
  return 0;
}

int ModemClient::LeaveNet(const std::wstring& serialNumber) {
  // The excluded modem is a router: its serial number is the bridge's SN2.
  const auto serial = SerialNumberBytes(serialNumber);
  if (!serial) return Fail(FailureKind::REFUSED, modem_texts::BAD_SN2);
  // The sequence number is used up even when the request cannot be sent.
  uint8_t payload[1 + SERIAL_NUMBER_LENGTH];
  payload[0] = static_cast<uint8_t>(AdvanceLeaveNetSequence());
  std::memcpy(payload + 1, serial->data(), SERIAL_NUMBER_LENGTH);

  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_LEAVE_NET, payload, modem_texts::LEAVE_NET, modem_texts::LEAVE_NET_NO_ANSWER_1};
  if (Exchange(request, ResponseCode(CMD_LEAVE_NET), LEAVE_NET_FIRST_TIMEOUT_SEC, buffer) != 0) return 1;
  switch (buffer[LEAVE_NET_RESULT_BYTE]) {
    case LEAVE_NET_ALREADY_RUNNING: return Fail(FailureKind::REFUSED, modem_texts::LEAVE_NET_ALREADY_RUNNING);
    case LEAVE_NET_ROUTER_NOT_FOUND: return Fail(FailureKind::REFUSED, modem_texts::LEAVE_NET_ROUTER_NOT_FOUND);
    case LEAVE_NET_S_FALSE: return Fail(FailureKind::REFUSED, modem_texts::LEAVE_NET_S_FALSE);
    case LEAVE_NET_ACCEPTED: SetStatus(modem_texts::LEAVE_NET_ACCEPTED); break;
    default: return 0;
  }

  // The coordinator reports the end of the exclusion in a second reply.
  if (AwaitAnswer(ResponseCode(CMD_LEAVE_NET), LEAVE_NET_SECOND_TIMEOUT_SEC, buffer,
                  modem_texts::LEAVE_NET_NO_ANSWER_2) != 0)
    return 1;
  switch (buffer[LEAVE_NET_RESULT_BYTE]) {
    case LEAVE_NET_A_FALSE: return Fail(FailureKind::REFUSED, modem_texts::LEAVE_NET_A_FALSE);
    case LEAVE_NET_EXCLUDED: SetStatus(modem_texts::LEAVE_NET_DONE); return 0;
    default: return 0;
  }
}
