/*
 * Converts the modem's interface settings between their five wire bytes, their codes and the PC
 * line settings, finding codes in the choice tables by linear search.
 */
#include "protocol/interface_codes.h"

int PortCodeIndex(std::span<const PortCodeChoice> choices, int32_t code) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].code == code) return static_cast<int>(i);
  return -1;
}

const PortCodeChoice* FindPortCode(std::span<const PortCodeChoice> choices, int32_t code) {
  const int index = PortCodeIndex(choices, code);
  return index < 0 ? nullptr : &choices[static_cast<size_t>(index)];
}

ModemInterface InterfaceOfWire(std::span<const uint8_t, INTERFACE_WIRE_SIZE> bytes) {
  ModemInterface settings;
  settings.baud = bytes[0];
  settings.dataBits = bytes[1];
  settings.parity = bytes[2];
  settings.stopBits = bytes[3];
  settings.timeout = bytes[4];
  return settings;
}

std::array<uint8_t, INTERFACE_WIRE_SIZE> WireOfInterface(const ModemInterface& settings) {
  // Only the low byte survives, so an unknown -1 goes out as 0xFF and a code above 255 loses its
  // high bits.
  auto low = [](int32_t code) { return static_cast<uint8_t>(code & 0xFF); };
  return {low(settings.baud), low(settings.dataBits), low(settings.parity), low(settings.stopBits),
          low(settings.timeout)};
}

std::optional<LineSettings> LineSettingsOfInterface(const ModemInterface& settings) {
  const PortCodeChoice* baud = FindPortCode(PORT_BAUD_CHOICES, settings.baud);
  const PortCodeChoice* dataBits = FindPortCode(PORT_DATA_BITS_CHOICES, settings.dataBits);
  const PortCodeChoice* stopBits = FindPortCode(PORT_STOP_BITS_CHOICES, settings.stopBits);
  if (!baud || !dataBits || !stopBits) return std::nullopt;
  LineSettings line;
  line.baudRate = static_cast<uint32_t>(baud->value);
  line.byteSize = static_cast<uint8_t>(dataBits->value);
  // Any stop-bit value other than 2 becomes one stop bit; the table lookup above has already
  // refused codes not in the table.
  line.stopBits = stopBits->value == 2 ? StopBits::TWO : StopBits::ONE;
  // Parity is matched against the three codes directly rather than through PORT_PARITY_CHOICES,
  // and any other code, -1 included, yields no settings.
  switch (settings.parity) {
    case PORT_PARITY_NONE: line.parity = Parity::NONE; break;
    case PORT_PARITY_EVEN: line.parity = Parity::EVEN; break;
    case PORT_PARITY_ODD: line.parity = Parity::ODD; break;
    default: return std::nullopt;
  }
  return line;
}
