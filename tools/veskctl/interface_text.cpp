#include "interface_text.h"

#include "output_format.h"

std::string UartText(const ModemInterface& settings) {
  const auto line = LineSettingsOfInterface(settings);
  // Appended piece by piece: GCC 12 at -O2 takes "?" assigned to a string for an overlapping
  // copy (-Wrestrict, a false alarm seen in the Windows build).
  std::string text = line ? LineSettingsText(*line) : std::string(1, '?');
  text += ", ";
  text += std::to_string(settings.timeout);
  text += " мс";
  return text;
}
