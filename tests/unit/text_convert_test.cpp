/*
 * Checks the conversions between wide text, UTF-8 and UTF-16 units. ToUtf8 and FromUtf8 report no
 * failure on the malformed cases shown: bad input comes back as replacement characters.
 * Utf8ToUtf16 and Utf16ToUtf8 are strict: they return false and leave their output untouched.
 * WideToUtf16 and Utf16ToWide move units without checking them, so a lone surrogate survives their
 * round trip.
 */
#include <gtest/gtest.h>

#include "core/text_convert.h"

namespace {

// U+1F600 as wide text: one unit where wchar_t has 32 bits, a surrogate pair where it has 16.
const std::wstring GRINNING = L"\U0001F600";

// Each case must convert both ways. The embedded NUL case shows that lengths come from the
// strings, not from a terminator.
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
      {GRINNING, "\xF0\x9F\x98\x80"},
      {L"a" + GRINNING + L"б\U0010FFFF", "a\xF0\x9F\x98\x80\xD0\xB1\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.wide), c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), c.wide);
  }
  // Confirms which wchar_t width this build has, since the surrogate-pair path is exercised only
  // where wchar_t has 16 bits.
  EXPECT_EQ(GRINNING.size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

// Invalid input is replaced per byte, not per sequence. An overlong or surrogate sequence of n
// bytes gives n replacement characters. A cut lead byte alone gives one, and a valid byte after a
// broken sequence, like the A, is kept.
TEST(TextConvertTest, InvalidInputBecomesReplacementCharacters) {
  const struct {
    const char* title;
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"stray byte",
       "a\xFF"
       "b",
       L"a\uFFFDb"},
      {"cut sequence", "\xD0", L"\uFFFD"},
      {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
      {"overlong three-byte NUL", "\xE0\x80\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte", "\xF0\x82\x82\xAC", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"continuation missing",
       "\xE2\x82"
       "A",
       L"\uFFFD\uFFFDA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(FromUtf8(c.utf8), c.wide);
  }
  // Lone surrogates in wide text (only 16-bit wide text can pair them).
  EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  // A low surrogate with nothing before it, and a high one followed by a plain letter, are both
  // lone. Each becomes the same three bytes as the bare 0xD800, and the letter after it is kept.
  EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0xDC00)) + L"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(ToUtf8(std::wstring{static_cast<wchar_t>(0xD83D), L'x'}), "\xEF\xBF\xBDx");
}

TEST(TextConvertTest, StrictUtf16ConversionsRefuseMalformedInput) {
  std::u16string units;
  ASSERT_TRUE(Utf8ToUtf16("a\xD0\xB1\xF0\x9F\x98\x80", &units));
  EXPECT_EQ(units, (std::u16string{u'a', 0x0431, 0xD83D, 0xDE00}));
  std::string utf8;
  ASSERT_TRUE(Utf16ToUtf8(units, &utf8));
  EXPECT_EQ(utf8, "a\xD0\xB1\xF0\x9F\x98\x80");

  // Each malformed input fails, and the output string keeps its earlier content, so the caller is
  // not handed a half-converted result.
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0", "\xFF"}) {
    std::u16string kept = u"kept";
    EXPECT_FALSE(Utf8ToUtf16(bad, &kept)) << testing::PrintToString(bad);
    EXPECT_EQ(kept, u"kept");
  }
  for (const std::u16string& bad :
       {std::u16string{0xD800}, std::u16string{0xDC00, u'a'}, std::u16string{0xD83D, u'a'}}) {
    std::string kept = "kept";
    EXPECT_FALSE(Utf16ToUtf8(bad, &kept));
    EXPECT_EQ(kept, "kept");
  }
}

// Unlike ToUtf8, WideToUtf16 keeps the lone 0xDC00 as it is, so converting back restores the exact
// text.
TEST(TextConvertTest, WideTextAsUtf16UnitsIsLossless) {
  const std::wstring text = L"COM" + GRINNING + std::wstring(1, static_cast<wchar_t>(0xDC00));
  const std::u16string units = WideToUtf16(text);
  EXPECT_EQ(units, (std::u16string{u'C', u'O', u'M', 0xD83D, 0xDE00, 0xDC00}));
  EXPECT_EQ(Utf16ToWide(units), text);
}

}  // namespace
