/*
 * Checks that LineErrorMask turns two snapshots of the five line error counters into a bit mask,
 * with one bit for each counter whose value differs between them.
 */
#include <gtest/gtest.h>

#include "serial/line_errors.h"

namespace {

struct MaskCase {
  const char* what;
  LineErrorCounts now;
  uint32_t mask;
};

TEST(LineErrorMaskTest, EveryMovedCounterSetsItsBit) {
  const LineErrorCounts before{3, 4, 5, 6, 7};
  // The last case drops frame from 3 to 0, so a counter that went down, as after a wraparound,
  // still sets its bit.
  const MaskCase cases[] = {
      {"nothing moved", {3, 4, 5, 6, 7}, 0},
      {"frame", {4, 4, 5, 6, 7}, LINE_ERROR_FRAME},
      {"parity", {3, 9, 5, 6, 7}, LINE_ERROR_PARITY},
      {"overrun", {3, 4, 6, 6, 7}, LINE_ERROR_OVERRUN},
      {"break", {3, 4, 5, 7, 7}, LINE_ERROR_BREAK},
      {"buffer overrun", {3, 4, 5, 6, 8}, LINE_ERROR_RXOVER},
      {"all",
       {4, 5, 6, 7, 8},
       LINE_ERROR_FRAME | LINE_ERROR_PARITY | LINE_ERROR_OVERRUN | LINE_ERROR_BREAK | LINE_ERROR_RXOVER},
      {"wrapped counter", {0, 4, 5, 6, 7}, LINE_ERROR_FRAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LineErrorMask(before, c.now), c.mask);
  }
}

}  // namespace
