#include "interface_text.h"

#include <vector>

#include "output_format.h"
#include "probe.h"

std::string UartText(int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t timeout) {
  const std::vector<uint8_t> codes{static_cast<uint8_t>(baud), static_cast<uint8_t>(dataBits),
                                   static_cast<uint8_t>(parity), static_cast<uint8_t>(stopBits)};
  const auto line = LineSettingsOfModemCodes(codes);
  // Appended piece by piece: GCC 12 at -O2 takes "?" assigned to a string for an overlapping
  // copy (-Wrestrict, a false alarm seen in the Windows build).
  std::string text = line ? LineSettingsText(*line) : std::string(1, '?');
  text += ", ";
  text += std::to_string(timeout);
  text += " мс";
  return text;
}
