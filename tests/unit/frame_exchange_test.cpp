/*
 * Checks the exact five bytes of a serial-number request that has no payload.
 */
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "protocol/frame.h"

TEST(FrameTest, SerialNumberRequestIsFiveBytes) {
  EXPECT_EQ(Hex(BuildFrame(CMD_SERIAL_NUMBER)), "3C 0A 00 0A 3E");
}
