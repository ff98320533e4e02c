// Conversions of the parameter form: numbers typed into the fields, list indexes and codes.
#include <gtest/gtest.h>

#include "app/form_codes.h"

namespace {

// One row of the conversion tables below: the text typed into a field and the number the
// conversion must give for it.
struct NumberCase {
  const wchar_t* text;
  int32_t value;
};

// The cases pin how LeadingDecimal reads a field. Leading spaces are skipped ("  7x" gives 7), and
// reading stops at the first non-digit. A sign counts only when a digit follows it at once ("- 5"
// gives 0). A value past the int32 range saturates ("99999999999" gives 2147483647), and text
// without a leading number gives 0.
TEST(FormCodesTest, LeadingDecimal) {
  const NumberCase cases[] = {{L"", 0},    {L"abc", 0},    {L"42", 42},    {L"  7x", 7},
                              {L"-5", -5}, {L"+300", 300}, {L"0255", 255}, {L"99999999999", 2147483647},
                              {L"- 5", 0}};
  for (const NumberCase& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << c.text;
}

// LeadingHex16 keeps only the low 16 bits of what it reads: "12345" gives 0x2345 and "-1" gives
// 0xFFFF. Reading stops at the first non-hex character ("ffffz"), a leading " 0x" is accepted, and
// a non-hex start gives 0.
TEST(FormCodesTest, LeadingHexCutTo16Bits) {
  const NumberCase cases[] = {{L"", 0},           {L"g1", 0},       {L"00ab", 0xAB},    {L"1F", 0x1F},  {L"00a", 0x0A},
                              {L"12345", 0x2345}, {L" 0x1f", 0x1F}, {L"ffffz", 0xFFFF}, {L"-1", 0xFFFF}};
  for (const NumberCase& c : cases) EXPECT_EQ(LeadingHex16(c.text), c.value) << c.text;
}

// Baud codes are powers of two for indexes 0 to 7, and the reverse lookup must give back the same
// index. Indexes out of range (-1, 9) fall back to the last code, 128. A code missing from the
// table (3) maps to index -1, and an unmapped parity or data-bits index gives NO_CODE.
TEST(FormCodesTest, IndexesAndCodes) {
  const int32_t baud[] = {1, 2, 4, 8, 16, 32, 64, 128};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(BaudCodeOfIndex(i), baud[i]);
    EXPECT_EQ(IndexOfBaudCode(baud[i]), i);
  }
  EXPECT_EQ(BaudCodeOfIndex(-1), 128);
  EXPECT_EQ(BaudCodeOfIndex(9), 128);
  EXPECT_EQ(IndexOfBaudCode(3), -1);
  EXPECT_EQ(ParityCodeOfIndex(2), 4);
  EXPECT_EQ(ParityCodeOfIndex(1), 2);
  EXPECT_EQ(ParityCodeOfIndex(3), NO_CODE);
  EXPECT_EQ(IndexOfParityCode(4), 2);
  EXPECT_EQ(StopBitsCodeOfIndex(1), 2);
  EXPECT_EQ(DataBitsCodeOfIndex(-1), NO_CODE);
  EXPECT_EQ(IndexOfDataBitsCode(-1), -1);
}

// FormatPanId always writes four lowercase hex digits, padding with zeros (0xAB gives "00ab").
// FormatTimeout writes plain decimal.
TEST(FormCodesTest, Formats) {
  EXPECT_EQ(FormatPanId(0xAB), L"00ab");
  EXPECT_EQ(FormatPanId(0xBEEF), L"beef");
  EXPECT_EQ(FormatTimeout(10), L"10");
}

}  // namespace
