#include <gtest/gtest.h>

#include "core/text_convert.h"

TEST(TextConvertTest, WideTextAndUtf8RoundTrip) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  };
  const Case cases[] = {
      {L"COM3", "COM3"},
      {L"нечет", "\xD0\xBD\xD0\xB5\xD1\x87\xD0\xB5\xD1\x82"},
      {std::wstring(1, L'\0') + L"A", std::string(1, '\0') + "A"},
      {L"\u20AC", "\xE2\x82\xAC"},
      {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.wide), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), c.wide);
  }
}

TEST(TextConvertTest, InvalidInputBecomesReplacementCharacters) {
  EXPECT_EQ(FromUtf8("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xD0"), L"\uFFFD");  // cut sequence
  EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}
