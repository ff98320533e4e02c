/*
 * Linear lookups of a code in a PortCodeChoice table; FindPortCode builds on PortCodeIndex, so
 * both agree on the first matching row.
 */
#include "modem/port_codes.h"

int PortCodeIndex(std::span<const PortCodeChoice> choices, int32_t code) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].code == code) return static_cast<int>(i);
  return -1;
}

const PortCodeChoice* FindPortCode(std::span<const PortCodeChoice> choices, int32_t code) {
  const int index = PortCodeIndex(choices, code);
  return index < 0 ? nullptr : &choices[static_cast<size_t>(index)];
}
