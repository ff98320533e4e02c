#include "interface_text.h"

#include <vector>

#include "output_format.h"
#include "probe.h"

std::string UartText(int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t timeout) {
  std::string text;
  const std::vector<uint8_t> codes{static_cast<uint8_t>(baud), static_cast<uint8_t>(dataBits),
                                   static_cast<uint8_t>(parity), static_cast<uint8_t>(stopBits)};
  if (auto line = LineSettingsOfModemCodes(codes))
    text = LineSettingsText(*line);
  else
    text = "?";
  return text + ", " + std::to_string(timeout) + " мс";
}
