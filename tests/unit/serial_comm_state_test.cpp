// The working settings of an opened port (the DCB on Windows): the line settings on top of the
// driver's own, software flow control off, everything else as found.
#include <gtest/gtest.h>

#include "serial/comm_state.h"

namespace {

struct CommStateCase {
  const char* title;
  CommState found;
  LineSettings settings;
  CommState working;
};

const CommStateCase kCases[] = {
    {"fresh port with XON/XOFF both ways",
     {9600, 7, 2, 2, true, true, false},
     {115200, Parity::NONE, 8, StopBits::ONE},
     {115200, 8, 0, 0, false, false, true}},
    {"output XON/XOFF only",
     {1200, 8, 0, 0, true, false, true},
     {2400, Parity::EVEN, 8, StopBits::TWO},
     {2400, 8, 2, 2, false, false, true}},
    {"input XON/XOFF only",
     {19200, 8, 1, 0, false, true, false},
     {14400, Parity::ODD, 9, StopBits::ONE},
     {14400, 9, 1, 0, false, false, true}},
    {"no software flow control",
     {38400, 8, 0, 0, false, false, false},
     {38400, Parity::NONE, 8, StopBits::ONE},
     {38400, 8, 0, 0, false, false, true}},
};

TEST(CommStateTest, LineSettingsOnTopAndSoftwareFlowControlOff) {
  for (const CommStateCase& c : kCases) {
    SCOPED_TRACE(c.title);
    const CommState working = WorkingCommState(c.found, c.settings);
    EXPECT_EQ(working.baudRate, c.working.baudRate);
    EXPECT_EQ(working.byteSize, c.working.byteSize);
    EXPECT_EQ(working.parity, c.working.parity);
    EXPECT_EQ(working.stopBits, c.working.stopBits);
    EXPECT_EQ(working.outX, c.working.outX);
    EXPECT_EQ(working.inX, c.working.inX);
    EXPECT_EQ(working.txContinueOnXoff, c.working.txContinueOnXoff);
  }
}

}  // namespace
