// Network commands sent through the coordinator: BRIDGE and NET START.
#include <cstring>

#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "modem/serial_number_bytes.h"
#include "protocol/frame.h"
#include "protocol/wire_payload.h"

int ModemClient::Bridge(const std::wstring& serial1, const std::wstring& serial2, int& result) {
  const auto sn1 = SerialNumberBytes(serial1);
  if (!sn1) {
    SetStatus(modem_texts::BAD_SN1);
    return 1;
  }
  const auto sn2 = SerialNumberBytes(serial2);
  if (!sn2) {
    SetStatus(modem_texts::BAD_SN2);
    return 1;
  }
  uint8_t payload[2 * SERIAL_NUMBER_LENGTH];
  std::memcpy(payload, sn1->data(), SERIAL_NUMBER_LENGTH);
  std::memcpy(payload + SERIAL_NUMBER_LENGTH, sn2->data(), SERIAL_NUMBER_LENGTH);

  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(modem_texts::BRIDGE, CMD_BRIDGE, payload, sizeof payload, buffer, sizeof buffer,
               modem_texts::BRIDGE_NO_ANSWER) != 0)
    return 1;
  // The caller judges the result code and shows its text.
  result = buffer[0];
  return 0;
}

int ModemClient::NetStart() {
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  if (Exchange(modem_texts::NET_START, CMD_NET_START, nullptr, 0, buffer, sizeof buffer,
               modem_texts::NET_START_NO_ANSWER) != 0)
    return 1;
  if (buffer[0] == NET_START_DONE) return 0;
  SetStatus(modem_texts::NET_START_REFUSED);
  return 1;
}
