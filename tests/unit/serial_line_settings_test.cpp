/*
 * Checks that LineSettingsFromIndexes turns four list positions (baud, parity, data bits, stop
 * bits) into line settings. Each field is looked up on its own, and a position of -1 or past its
 * list falls back to that field's default: 115200 baud, no parity, 8 data bits, one stop bit.
 */
#include <gtest/gtest.h>

#include "serial/line_settings.h"

namespace {

// One call's four positions and the settings they must give.
struct IndexCase {
  int baud, parity, dataBits, stopBits;
  LineSettings expected;
};

// Every item of the four connection lists, no selection (-1) and an index past each list.
const IndexCase kIndexCases[] = {
    {0, 0, 0, 0, {1200, PARITY_NONE, 8, STOPBITS_ONE}},
    {1, 1, 1, 1, {2400, PARITY_EVEN, 9, STOPBITS_TWO}},
    {2, 2, 0, 0, {4800, PARITY_ODD, 8, STOPBITS_ONE}},
    {3, 0, 0, 1, {9600, PARITY_NONE, 8, STOPBITS_TWO}},
    {4, 1, 0, 0, {14400, PARITY_EVEN, 8, STOPBITS_ONE}},
    {5, 2, 1, 0, {19200, PARITY_ODD, 9, STOPBITS_ONE}},
    {6, 0, 0, 0, {38400, PARITY_NONE, 8, STOPBITS_ONE}},
    {7, 0, 0, 0, {115200, PARITY_NONE, 8, STOPBITS_ONE}},
    {-1, -1, -1, -1, {115200, PARITY_NONE, 8, STOPBITS_ONE}},
    {8, 3, 2, 2, {115200, PARITY_NONE, 8, STOPBITS_ONE}},
    {-1, 2, -1, 1, {115200, PARITY_ODD, 8, STOPBITS_TWO}},
    {3, -1, 1, -1, {9600, PARITY_NONE, 9, STOPBITS_ONE}},
    {100, -7, 100, -7, {115200, PARITY_NONE, 8, STOPBITS_ONE}},
};

TEST(LineSettingsFromIndexesTest, MapsEveryListIndexAndDefaultsTheRest) {
  for (const auto& c : kIndexCases) {
    // The trace names the four positions, because a failing field alone would not show which row
    // it came from.
    SCOPED_TRACE(testing::Message() << "indexes " << c.baud << ", " << c.parity << ", " << c.dataBits << ", "
                                    << c.stopBits);
    // Mixed rows such as {-1, 2, -1, 1} show a default in one field leaves the valid positions
    // beside it in force.
    const LineSettings s = LineSettingsFromIndexes(c.baud, c.parity, c.dataBits, c.stopBits);
    EXPECT_EQ(s.baudRate, c.expected.baudRate);
    EXPECT_EQ(s.parity, c.expected.parity);
    EXPECT_EQ(s.byteSize, c.expected.byteSize);
    EXPECT_EQ(s.stopBits, c.expected.stopBits);
  }
}

}  // namespace
