/*
 * Packs a serial number into fixed wire bytes, one per character; gives nothing when it is too
 * long or a character exceeds one byte.
 */
#include "modem/serial_number_bytes.h"

std::optional<std::array<uint8_t, SERIAL_NUMBER_LENGTH>> SerialNumberBytes(const std::wstring& serialNumber) {
  if (serialNumber.size() > SERIAL_NUMBER_LENGTH) return std::nullopt;
  // Value-initialised, so positions past the text stay zero.
  std::array<uint8_t, SERIAL_NUMBER_LENGTH> bytes{};
  for (size_t i = 0; i < serialNumber.size(); ++i) {
    const auto code = static_cast<uint32_t>(serialNumber[i]);
    if (code > 0xFF) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(code);
  }
  return bytes;
}
