#include "serial/comm_state.h"

CommState WorkingCommState(const CommState& found, const LineSettings& settings) {
  CommState working = found;
  working.baudRate = settings.baudRate;
  working.byteSize = settings.byteSize;
  working.parity = static_cast<uint8_t>(settings.parity);
  working.stopBits = static_cast<uint8_t>(settings.stopBits);
  working.outX = false;
  working.inX = false;
  working.txContinueOnXoff = true;  // no XOFF is ever sent; transmission never waits for one
  return working;
}
