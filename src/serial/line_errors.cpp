/*
 * Compares two counter snapshots and sets one mask bit for each counter that differs; bufOverrun
 * maps to RXOVER and brk to BREAK.
 */
#include "serial/line_errors.h"

uint32_t LineErrorMask(const LineErrorCounts& before, const LineErrorCounts& now) {
  uint32_t mask = 0;
  if (now.bufOverrun != before.bufOverrun) mask |= LINE_ERROR_RXOVER;
  if (now.overrun != before.overrun) mask |= LINE_ERROR_OVERRUN;
  if (now.parity != before.parity) mask |= LINE_ERROR_PARITY;
  if (now.frame != before.frame) mask |= LINE_ERROR_FRAME;
  if (now.brk != before.brk) mask |= LINE_ERROR_BREAK;
  return mask;
}
