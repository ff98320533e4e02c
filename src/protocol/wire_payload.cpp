/*
 * Writes and reads the multi-byte fields of frame payloads: big-endian numbers appended through
 * the header's byte helpers, the text forms of MACs and network addresses, and the 24-byte router
 * table entries, which are read and written at the same offsets.
 */
#include "protocol/wire_payload.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include "protocol/protocol_texts.h"

void AppendBig16(std::vector<uint8_t>& out, uint16_t value) {
  const auto bytes = Big16Bytes(value);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendBig32(std::vector<uint8_t>& out, uint32_t value) {
  const auto bytes = Big32Bytes(value);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::wstring MacAddressText(const uint8_t* mac) {
  // Each byte fills two lower-case digits, so a MAC beginning 0x00 0x1A prints as "00:1a:...".
  return fmt::sprintf(protocol_texts::MAC_ADDRESS_FORMAT, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5], mac[6],
                      mac[7]);
}

std::wstring NetworkAddressText(const uint8_t* address) {
  return fmt::sprintf(protocol_texts::NETWORK_ADDRESS_FORMAT, address[0], address[1]);
}

RouterEntryBytes ReadRouterEntry(const uint8_t* entry) {
  RouterEntryBytes bytes;
  for (size_t i = 0; i < SERIAL_NUMBER_LENGTH; ++i) bytes.serialNumber[i] = entry[ROUTER_ENTRY_SERIAL_NUMBER + i];
  for (size_t i = 0; i < MAC_LENGTH; ++i) bytes.mac[i] = entry[ROUTER_ENTRY_MAC + i];
  bytes.networkAddress = Big16(entry + ROUTER_ENTRY_NETWORK_ADDRESS);
  bytes.parentAddress = Big16(entry + ROUTER_ENTRY_PARENT_ADDRESS);
  bytes.restartReason = entry[ROUTER_ENTRY_RESTART_REASON];
  return bytes;
}

void AppendRouterEntry(std::vector<uint8_t>& out, const RouterEntryBytes& entry) {
  out.insert(out.end(), entry.serialNumber.begin(), entry.serialNumber.end());
  out.insert(out.end(), entry.mac.begin(), entry.mac.end());
  AppendBig16(out, entry.networkAddress);
  AppendBig16(out, entry.parentAddress);
  out.push_back(entry.restartReason);
  // Two zero bytes pad the entry to ROUTER_ENTRY_SIZE: 9 + 8 + 2 + 2 + 1 + 2 = 24.
  out.push_back(0);
  out.push_back(0);
}
