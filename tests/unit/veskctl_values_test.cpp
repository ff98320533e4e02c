// veskctl's conversions of option values into modem codes, line settings and profiles.
#include <gtest/gtest.h>

#include "core/text_convert.h"
#include "value_parsing.h"

namespace {

// Each refusal of a value: the modem's own text, then what the value may be.
const std::string PAN_ID_REFUSED =
    "значение panId некорректно; PAN ID — четыре шестнадцатеричные цифры, от 0000 до ffff (например 1a2b)";
const std::string CHANNELS_REFUSED =
    "ошибка в списке частотных диапазонов; каналы от 1 до 16 через запятую, подряд идущие — через дефис (например "
    "1,5,11 или 1-4,9), или all";
const std::string BAUD_REFUSED =
    "ошибка в значении скорости порта; скорость — 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200";
const std::string PARITY_REFUSED = "ошибка в значении четности порта; четность — none, even или odd";
const std::string STOP_BITS_REFUSED = "ошибка в значении кол-ва стоповых бит порта; стоповых бит — 1 или 2";
const std::string DATA_BITS_REFUSED = "ошибка в значении кол-ва бит данных порта; бит данных — 8 или 9";
const std::string TIMEOUT_REFUSED = "ошибка в значении таймаута порта; таймаут — целое число миллисекунд от 0 до 255";

// Runs the action and returns the UTF-8 message of the ValueError it throws, or "(accepted)" when
// nothing is thrown. A wrongly accepted value thus shows up as that marker in the failure. Other
// exception types are not caught.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ValueError& e) {
    return ToUtf8(e.Message());
  }
  return "(accepted)";
}

TEST(VeskctlValuesTest, ChannelLists) {
  struct Case {
    const char* text;
    int32_t mask;
  };
  // Channel n sets bit n+10: channel 1 is 0x800 (bit 11) and channel 16 is 0x4000000 (bit 26).
  // "all" sets bits 11 through 26, which is 0x8000000 - 0x800 = 0x7FFF800.
  const Case good[] = {
      {"1", 0x800},
      {"16", 0x4000000},
      {"all", 0x7FFF800},
      {"1-16", 0x7FFF800},
      {"1,3,5-8", 0x800 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x40000},
      {" 2 , 4-4 ", 0x1000 | 0x4000},
  };
  for (const auto& c : good) EXPECT_EQ(ParseChannelList(c.text), c.mask) << c.text;
  // Refused values include an empty list, channels outside 1..16, a reversed range, empty items,
  // open range ends, letters and other separators.
  for (const char* bad : {"", "0", "17", "8-5", "1,,2", "1-", "-3", "a", "1;2", "3-17"})
    EXPECT_EQ(ErrorOf([&] { ParseChannelList(bad); }), CHANNELS_REFUSED) << bad;

  // Turns the mask back into channel numbers in ascending order.
  EXPECT_EQ(ChannelsOfMask(0x800 | 0x2000 | 0x4000000), (std::vector<int>{1, 3, 16}));
  // The text must parse back to the same mask. A run of four becomes a range, but the run 10,11
  // stays a plain list.
  EXPECT_EQ(ChannelListText(static_cast<uint32_t>(ParseChannelList("1,3,5-8,10,11"))), "1,3,5-8,10,11");
  EXPECT_EQ(ChannelListText(0x7FFF800), "1-16");
}

TEST(VeskctlValuesTest, PanIdIsHexadecimal) {
  EXPECT_EQ(ParsePanId("1a2b"), 0x1a2b);
  // An optional 0x prefix and fewer than four digits are accepted. A bare prefix, five digits, a
  // sign or a space are refused.
  EXPECT_EQ(ParsePanId("0x00FF"), 0xff);
  EXPECT_EQ(ParsePanId("7"), 7);
  EXPECT_EQ(ParsePanId("ffff"), 0xffff);
  for (const char* bad : {"", "0x", "12345", "g1", "-1", "1 2"})
    EXPECT_EQ(ErrorOf([&] { ParsePanId(bad); }), PAN_ID_REFUSED) << bad;
}

TEST(VeskctlValuesTest, InterfaceCodes) {
  // Baud codes are not the rates: 1200 gives 1, 14400 gives 16, 115200 gives 128. 57600 is not in
  // the list.
  EXPECT_EQ(BaudCodeOfRate("1200"), 1);
  EXPECT_EQ(BaudCodeOfRate("14400"), 16);
  EXPECT_EQ(BaudCodeOfRate("115200"), 128);
  EXPECT_EQ(ErrorOf([] { BaudCodeOfRate("57600"); }), BAUD_REFUSED);
  EXPECT_EQ(ParityCodeOfName("none"), 1);
  EXPECT_EQ(ParityCodeOfName("even"), 2);
  EXPECT_EQ(ParityCodeOfName("odd"), 4);
  EXPECT_EQ(ErrorOf([] { ParityCodeOfName("mark"); }), PARITY_REFUSED);
  EXPECT_EQ(StopBitsCodeOf("2"), 2);
  EXPECT_EQ(ErrorOf([] { StopBitsCodeOf("3"); }), STOP_BITS_REFUSED);
  // Data bits are coded 8 to 1 and 9 to 2, while the stop-bit code equals the count.
  EXPECT_EQ(DataBitsCodeOf("8"), 1);
  EXPECT_EQ(DataBitsCodeOf("9"), 2);
  EXPECT_EQ(ErrorOf([] { DataBitsCodeOf("7"); }), DATA_BITS_REFUSED);
  // The timeout is a whole number of milliseconds from 0 to 255 inclusive; fractions are refused.
  EXPECT_EQ(TimeoutOf("0"), 0);
  EXPECT_EQ(TimeoutOf("255"), 255);
  for (const char* bad : {"256", "-1", "", "1.5"}) EXPECT_EQ(ErrorOf([&] { TimeoutOf(bad); }), TIMEOUT_REFUSED) << bad;
}

TEST(VeskctlValuesTest, PcLineSettings) {
  const LineSettings line = PcLineSettings("9600", "odd", "8", "2");
  EXPECT_EQ(line.baudRate, 9600u);
  EXPECT_EQ(line.parity, Parity::ODD);
  EXPECT_EQ(line.byteSize, 8);
  EXPECT_EQ(line.stopBits, StopBits::TWO);
  EXPECT_EQ(PcLineSettings("14400", "even", "9", "1").parity, Parity::EVEN);
  // Builds the PC side's settings from the same texts and refuses the same values as the code
  // functions.
  EXPECT_THROW(PcLineSettings("57600", "none", "8", "1"), ValueError);
  EXPECT_THROW(PcLineSettings("9600", "mark", "8", "1"), ValueError);
  EXPECT_THROW(PcLineSettings("9600", "none", "7", "1"), ValueError);
  EXPECT_THROW(PcLineSettings("9600", "none", "8", "1.5"), ValueError);
}

TEST(VeskctlValuesTest, ProfileTakesPanIdChannelsAndInterface) {
  // channelMask 999 is ignored in favour of channels: 1,2,3,16 gives
  // 0x800|0x1000|0x2000|0x4000000. Baud 9600 becomes code 8. The top-level serialNumber and
  // lastStartEvent set nothing.
  const WriteValues v = ParseProfile(R"({"serialNumber":"100000001","panId":"beef","channels":[1,2,3,16],
      "channelMask":999,"uart":{"baud":9600,"parity":"even","stopBits":2,"dataBits":8,"timeoutMs":50},
      "lastStartEvent":null})");
  EXPECT_EQ(v.panId, 0xbeef);
  EXPECT_EQ(v.channelMask, 0x800 | 0x1000 | 0x2000 | 0x4000000);
  EXPECT_EQ(v.baudCode, 8);
  EXPECT_EQ(v.parityCode, 2);
  EXPECT_EQ(v.stopBitsCode, 2);
  EXPECT_EQ(v.dataBitsCode, 1);
  EXPECT_EQ(v.timeoutMs, 50);

  // null means not given. With channels null, channelMask is used: 2048 is 0x800, channel 1.
  const WriteValues partial = ParseProfile(R"({"panId":null,"channels":null,"channelMask":2048,"uart":null})");
  EXPECT_FALSE(partial.panId);
  EXPECT_EQ(partial.channelMask, 0x800);
  EXPECT_FALSE(partial.HasInterface());

  EXPECT_FALSE(v.profileSerial);  // the serial number of read --json binds nothing
  // A serial number nested under identity is taken as profileSerial, unlike the top-level one.
  const WriteValues backup = ParseProfile(R"({"identity":{"serialNumber":"100000001"},"panId":"1"})");
  EXPECT_EQ(backup.profileSerial, L"100000001");
}

TEST(VeskctlValuesTest, EveryFaultOfAProfileIsAMessageNamingTheKey) {
  // Every message starts with "--profile: " and names the key, nested ones as "uart.baud". Numbers
  // beyond the double range get their own text. The null-byte position is zero-based:
  // {"panId":"1"} is 13 bytes, so the zero stands at 13. A profile without panId, channels or uart
  // is refused.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"panId":"12345"})", R"(--profile: "panId": )" + PAN_ID_REFUSED},
      {R"({"channels":[0]})", R"(--profile: "channels": )" + CHANNELS_REFUSED},
      {R"({"channels":[1,17]})", R"(--profile: "channels": )" + CHANNELS_REFUSED},
      {R"({"channels":[1,true]})", R"(--profile: "channels": )" + CHANNELS_REFUSED},
      {R"({"channels":[]})", R"(--profile: "channels": )" + CHANNELS_REFUSED},
      {R"({"uart":{"baud":1000}})", R"(--profile: "uart.baud": )" + BAUD_REFUSED},
      {R"({"uart":{"baud":9600.5}})", R"(--profile: "uart.baud": )" + BAUD_REFUSED},
      {R"({"uart":{"stopBits":"3"}})", R"(--profile: "uart.stopBits": )" + STOP_BITS_REFUSED},
      {R"({"uart":{"dataBits":7}})", R"(--profile: "uart.dataBits": )" + DATA_BITS_REFUSED},
      {R"({"uart":{"timeoutMs":-1}})", R"(--profile: "uart.timeoutMs": )" + TIMEOUT_REFUSED},
      {R"({"uart":{"parity":true}})", R"(--profile: "uart.parity": )" + PARITY_REFUSED},
      {R"({"uart":[1]})", R"(--profile: "uart": ожидается объект)"},
      {R"({"panId": 1e400})", R"(--profile: "panId": число вне допустимого диапазона)"},
      {R"({"uart":{"baud": -1e400}})", R"(--profile: "uart.baud": число вне допустимого диапазона)"},
      {R"({"panId":{"x":1}})", R"(--profile: "panId": )" + PAN_ID_REFUSED},
      // A number would be read with a base nobody can tell (1234 was sent as 0x1234).
      {R"({"panId":1234})",
       R"(--profile: "panId": ожидается строка из четырёх шестнадцатеричных цифр, например "1a2b")"},
      {R"({"panId":4660})",
       R"(--profile: "panId": ожидается строка из четырёх шестнадцатеричных цифр, например "1a2b")"},
      {R"({"channelMask":-5})", R"(--profile: "channelMask": ошибка в списке частотных диапазонов)"},
      {R"({"channels":"1,2"})", R"(--profile: "channels": )" + CHANNELS_REFUSED},
      {R"({"panId":"1","identity":{"serialNumber":5}})", R"(--profile: "identity.serialNumber": ожидается строка)"},
      {std::string(R"({"panId":"1"})") + '\0' + "garbage", "--profile: нулевой байт в позиции 13"},
      {std::string("{\"panId\":\"1") + '\0' + "\"}", "--profile: нулевой байт в позиции 11"},
      {"[]", "--profile: ожидается объект JSON, как его печатает read --json"},
      {R"({"serialNumber":"1"})", "--profile: нет ни PAN ID, ни каналов, ни настроек интерфейса"},
  };
  for (const auto& [text, message] : cases) {
    const std::string& profile = text;
    EXPECT_EQ(ErrorOf([&] { ParseProfile(profile); }), message) << profile;
  }
  // Nesting deep enough to exhaust a recursive parser is refused like any other fault.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(ErrorOf([&] { ParseProfile(deep); }), "--profile: ожидается объект JSON, как его печатает read --json");
}

// A text that is no JSON is named by where the parser stopped (the last character it read; the
// end of the text is one past its last character), in lines and characters counted from 1,
// without the parser's own words.
TEST(VeskctlValuesTest, ProfileThatIsNoJsonIsNamedByLineAndColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "строка 1, столбец 1"},
      {"not json", "строка 1, столбец 2"},
      {R"({"panId":)", "строка 1, столбец 10"},
      {R"({"panId":"1"} x)", "строка 1, столбец 15"},
      // A token where none may stand is read whole: the column is its last character's.
      {"{\n  \"panId\": \"1a2b\"\n  \"channels\": [1]\n}\n", "строка 3, столбец 12"},
      {"{\r\n\"a\" 1}", "строка 2, столбец 5"},
      {"{\n  \"panId\": \"00ab\",\n  \"channels\": [1,]\n}\n", "строка 3, столбец 18"},
      // A character of several bytes is one column.
      {"{\"ключ\": ы}", "строка 1, столбец 10"},
      {"{\n\"uart\":{\"baud\":96", "строка 2, столбец 18"},
  };
  for (const auto& [text, where] : cases) {
    const std::string& profile = text;
    EXPECT_EQ(ErrorOf([&] { ParseProfile(profile); }), "--profile: " + where + ": это не JSON") << profile;
  }
}

// The count is a whole number from 1 to 100000000. Seconds are a positive decimal up to 31622400,
// with no exponent, hex, nan or inf.
TEST(VeskctlValuesTest, MonitorLimits) {
  EXPECT_EQ(ParseMonitorCount("1"), 1);
  EXPECT_EQ(ParseMonitorCount("100000000"), 100000000);
  EXPECT_DOUBLE_EQ(ParseMonitorSeconds("0.5"), 0.5);
  EXPECT_DOUBLE_EQ(ParseMonitorSeconds("31622400"), 31622400.0);
  for (const char* bad : {"0", "-1", "100000001", "1.5", "x", ""})
    EXPECT_THROW(ParseMonitorCount(bad), ValueError) << bad;
  for (const char* bad : {"0", "nan", "inf", "1e10", "-1", "1..2", ".", "31622400.5", "0x10"})
    EXPECT_THROW(ParseMonitorSeconds(bad), ValueError) << bad;
}

// Only fields set in given replace the profile's: panId becomes 2, and the unset timeoutMs keeps
// 5.
TEST(VeskctlValuesTest, GivenValuesOverrideTheProfile) {
  WriteValues profile = ParseProfile(R"({"panId":"0001","uart":{"timeoutMs":5}})");
  WriteValues given;
  given.panId = 0x0002;
  profile.OverrideWith(given);
  EXPECT_EQ(profile.panId, 2);
  EXPECT_EQ(profile.timeoutMs, 5);
}

// Exactly nine characters are required. A ninth character of U+00FF is accepted but U+0100 is not,
// so the check is not for digits only.
TEST(VeskctlValuesTest, SerialNumbers) {
  EXPECT_TRUE(IsValidSerialNumber(L"123456789"));
  EXPECT_FALSE(IsValidSerialNumber(L"12345678"));
  EXPECT_FALSE(IsValidSerialNumber(L"1234567890"));
  EXPECT_TRUE(IsValidSerialNumber(L"12345678\u00ff"));
  EXPECT_FALSE(IsValidSerialNumber(L"12345678\u0100"));
}

}  // namespace
