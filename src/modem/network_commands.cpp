// Network commands sent through the coordinator: BRIDGE and NET START.
#include <cstring>

#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "modem/serial_number_bytes.h"
#include "protocol/frame.h"
#include "protocol/wire_payload.h"

// Both serial numbers are checked before anything is sent: a bad one ends the command as REFUSED
// with its own text, and `result` is left as it was.
int ModemClient::Bridge(const std::wstring& serial1, const std::wstring& serial2, int& result) {
  const auto sn1 = SerialNumberBytes(serial1);
  if (!sn1) return Fail(FailureKind::REFUSED, modem_texts::BAD_SN1);
  const auto sn2 = SerialNumberBytes(serial2);
  if (!sn2) return Fail(FailureKind::REFUSED, modem_texts::BAD_SN2);
  // The payload is SN1 followed by SN2, each SERIAL_NUMBER_LENGTH bytes.
  uint8_t payload[2 * SERIAL_NUMBER_LENGTH];
  std::memcpy(payload, sn1->data(), SERIAL_NUMBER_LENGTH);
  std::memcpy(payload + SERIAL_NUMBER_LENGTH, sn2->data(), SERIAL_NUMBER_LENGTH);

  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  const ModemRequest request{CMD_BRIDGE, payload, modem_texts::BRIDGE, modem_texts::BRIDGE_NO_ANSWER};
  // On failure Exchange has already set the status text and the recorded failure, so only the
  // return value is passed on.
  if (Exchange(request, ResponseCode(CMD_BRIDGE), m_timeoutSec, buffer) != 0) return 1;
  // The caller judges the result code and shows its text.
  result = buffer[0];
  return 0;
}

int ModemClient::NetStart() {
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange({CMD_NET_START, {}, modem_texts::NET_START, modem_texts::NET_START_NO_ANSWER},
               ResponseCode(CMD_NET_START), m_timeoutSec, buffer) != 0)
    return 1;
  // Success only when the first answer byte is NET_START_DONE; any other code is recorded as a
  // refusal.
  return buffer[0] == NET_START_DONE ? 0 : Fail(FailureKind::REFUSED, modem_texts::NET_START_REFUSED);
}
