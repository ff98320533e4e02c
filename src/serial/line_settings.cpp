/*
 * Turns four list-selection indexes into LineSettings. A baud or parity index out of range leaves
 * the LineSettings default.
 */
#include "serial/line_settings.h"

#include <array>

LineSettings LineSettingsFromIndexes(int baudIndex, int parityIndex, int dataBitsIndex, int stopBitsIndex) {
  static constexpr std::array<uint32_t, 8> kBaudRates = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200};
  static constexpr std::array<uint8_t, 3> kParities = {PARITY_NONE, PARITY_EVEN, PARITY_ODD};
  LineSettings s;
  if (baudIndex >= 0 && baudIndex < static_cast<int>(kBaudRates.size())) s.baudRate = kBaudRates[baudIndex];
  if (parityIndex >= 0 && parityIndex < static_cast<int>(kParities.size())) s.parity = kParities[parityIndex];
  // Any data-bits index other than 1 gives 8 bits, and any stop-bits index other than 1 gives one
  // stop bit.
  s.byteSize = dataBitsIndex == 1 ? 9 : 8;
  s.stopBits = stopBitsIndex == 1 ? STOPBITS_TWO : STOPBITS_ONE;
  return s;
}
