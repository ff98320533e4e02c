// The one table of line rates and what is made from it: the modem's rate codes, the connection
// lists' items and the template's list text.
#include <gtest/gtest.h>

#include <string>

#include "core/line_rates.h"
#include "protocol/interface_codes.h"
#include "settings/settings_texts.h"

namespace {

TEST(LineRatesTest, EveryListIsMadeFromTheOneTable) {
  EXPECT_EQ(std::wstring(LINE_RATE_LIST_TEXT.data()), L"1200\n2400\n4800\n9600\n14400\n19200\n38400\n115200");
  ASSERT_EQ(PORT_BAUD_CHOICES.size(), LINE_RATE_COUNT);
  ASSERT_EQ(SPEED_LIST_ITEMS.size(), LINE_RATE_COUNT);
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PORT_BAUD_CHOICES[i].code, 1 << i);
    EXPECT_EQ(PORT_BAUD_CHOICES[i].value, static_cast<int32_t>(LINE_RATES[i]));
    EXPECT_EQ(std::wstring(PORT_BAUD_CHOICES[i].text), std::to_wstring(LINE_RATES[i]));
    EXPECT_EQ(std::wstring(SPEED_LIST_ITEMS[i]), std::to_wstring(LINE_RATES[i]));
  }
}

}  // namespace
