// The virtual modem's rate of each interface rate code, from the one table of line rates.
#include <gtest/gtest.h>

#include "sim_modem.h"

namespace {

TEST(SimRatesTest, EveryCodeHasItsRateAndOtherCodesNone) {
  const struct {
    uint8_t code;
    uint32_t rate;
  } cases[] = {{1, 1200},   {2, 2400},     {4, 4800}, {8, 9600}, {16, 14400}, {32, 19200},
               {64, 38400}, {128, 115200}, {0, 0},    {3, 0},    {255, 0}};
  for (const auto& c : cases) EXPECT_EQ(BaudRateOfCode(c.code), c.rate) << int{c.code};
}

}  // namespace
