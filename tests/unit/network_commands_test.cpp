/*
 * Drives the client's BRIDGE and NET START commands against the fixture's scripted device,
 * checking the exact request bytes written, the value returned, the result handed back to the
 * caller and the status texts. Each case builds a fresh fixture, so writes and texts from one case
 * never carry into the next. The device answers a command byte with a frame whose command is that
 * byte with 0x40 set: 0x8C is answered by 0xCC, and 0x8B by 0xCB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

const std::wstring kBridge = L"выдача команды BRIDGE";
const std::wstring kNetStart = L"выдача команды NET START";

}  // namespace

TEST(BridgeTest, SendsBothSerialNumbersAndReportsTheResultCode) {
  struct Case {
    const char* name;
    std::wstring serial1;
    std::wstring serial2;
    std::vector<uint8_t> answer;  // empty: no answer
    int returned;
    int result;
    std::string request;
  };
  // The BRIDGE request carries 0x12, that is 18, payload bytes, one per character of the two
  // nine-character serials. A second serial of letters therefore changes those nine bytes and also
  // the byte before the closing 3E.
  const std::string finish = "3C 8C 12 31 32 33 34 35 36 37 38 39 31 32 33 34 35 36 37 38 39 9E 3E";
  const std::string set = "3C 8C 12 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 47 48 49 EE 3E";
  // The first answer byte becomes the result, so 0x80 gives 128. An answer with no payload sets
  // the result to 0. With no answer at all, Bridge returns 1 and the 255 the caller put in stays.
  const Case cases[] = {
      {"FinishWithCoordinatorTwice", L"123456789", L"123456789", Frame(0xCC, {0x02}), 0, 2, finish},
      {"SetCoordinatorFirst", L"123456789", L"ABCDEFGHI", Frame(0xCC, {0x01}), 0, 1, set},
      {"RouterMissing", L"123456789", L"ABCDEFGHI", Frame(0xCC, {0x80}), 0, 128, set},
      {"CannotNow", L"123456789", L"ABCDEFGHI", Frame(0xCC, {0x04}), 0, 4, set},
      {"EmptyAnswerGivesZero", L"123456789", L"ABCDEFGHI", Frame(0xCC), 0, 0, set},
      {"NoAnswerLeavesResult", L"123456789", L"ABCDEFGHI", {}, 1, 255, set},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    if (!c.answer.empty()) f.device->Answer(0x8C, c.answer);
    int result = 255;
    EXPECT_EQ(f.client->Bridge(c.serial1, c.serial2, result), c.returned);
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    EXPECT_EQ(Hex(f.device->m_written[0]), c.request);
    if (c.returned == 0) {
      // The caller shows the text for the code: the command leaves only its own status text.
      EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{kBridge});
    } else {
      EXPECT_EQ(f.status.Last(), L"ошибка чтения: нет ответа на команду BRIDGE");
    }
  }
}

TEST(BridgeTest, SendingTheSameSerialTwiceGivesTheSameFrameEachTime) {
  ClientFixture f;
  f.device->Answer(0x8C, Frame(0xCC, {0x02}));
  int result = 255;
  EXPECT_EQ(f.client->Bridge(L"123456789", L"123456789", result), 0);
  EXPECT_EQ(f.client->Bridge(L"123456789", L"123456789", result), 0);
  ASSERT_EQ(f.device->m_written.size(), 2u);
  EXPECT_EQ(f.device->m_written[0], f.device->m_written[1]);
  // 23 bytes is 3C, command, length, 18 payload bytes, one more byte and 3E.
  EXPECT_EQ(f.device->m_written[0].size(), 23u);
}

// Each serial must be nine characters, each within one byte. The euro sign and the Cyrillic
// letters lie above 0xFF, and the ten-character serial is refused as well. SN1 is checked first,
// so when both serials are wrong only its text appears. Nothing is written, and result keeps 255.
TEST(BridgeTest, SerialNumberOutsideOneByteIsRefusedWithTheWindowsTextAndNothingSent) {
  struct Case {
    std::wstring serial1;
    std::wstring serial2;
    std::wstring text;
  };
  const Case cases[] = {
      {L"12345678\u20AC", L"123456789", L"ошибка: некорректно указан SN1"},
      {L"123456789", L"\u0421\u0422\u0423456789", L"ошибка: некорректно указан SN2"},
      {L"\u0100", L"\u0100", L"ошибка: некорректно указан SN1"},
      {L"123456789", L"1234567890", L"ошибка: некорректно указан SN2"},
  };
  for (const auto& c : cases) {
    ClientFixture f;
    int result = 255;
    EXPECT_EQ(f.client->Bridge(c.serial1, c.serial2, result), 1);
    EXPECT_EQ(result, 255);
    EXPECT_TRUE(f.device->m_written.empty());
    EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{c.text});
  }
}

TEST(BridgeTest, UnsentRequestFailsWithoutWaiting) {
  ClientFixture f;
  // The device writes one byte fewer than asked, so the request counts as unsent. Bridge returns 1
  // without any read and adds the write-failure text after its own.
  f.device->m_shortWriteBy = 1;
  int result = 255;
  EXPECT_EQ(f.client->Bridge(L"123456789", L"123456789", result), 1);
  EXPECT_EQ(result, 255);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_EQ(f.status.Texts(), (std::vector<std::wstring>{kBridge, protocol_texts::WRITE_FAILED}));
}

// Only the first payload byte decides: 4 means started whatever bytes follow, while no payload, 0
// or 5 give the refusal text. An error frame with command 'K' ends the command with the device's
// own text instead.
TEST(NetStartTest, SucceedsOnlyForPayloadByte4) {
  struct Case {
    const char* name;
    std::vector<uint8_t> answer;  // empty: no answer
    int result;
    std::vector<std::wstring> texts;  // without waiting and progress texts
  };
  const std::wstring refused = L"ошибка выполнения, координатор не выполнил команду NET START";
  const Case cases[] = {
      {"Started", Frame(0xCB, {0x04}), 0, {kNetStart}},
      {"StartedWithMoreBytes", Frame(0xCB, {0x04, 0x00, 0x11}), 0, {kNetStart}},
      {"NoPayload", Frame(0xCB), 1, {kNetStart, refused}},
      {"Zero", Frame(0xCB, {0x00}), 1, {kNetStart, refused}},
      {"Five", Frame(0xCB, {0x05}), 1, {kNetStart, refused}},
      {"NoAnswer", {}, 1, {kNetStart, L"ошибка чтения: нет ответа на команду NET START"}},
      {"DeviceError", Frame('K', {0x40}), 1, {kNetStart, L"неизвестная команда"}},
      // A broken answer carrying 04 is dropped; the empty answer after it is no success.
      {"DroppedFrameThenNoPayload",
       Concat({{0x3C, 0xCB, 0x01, 0x04, 0xCE, 0x00}, Frame(0xCB)}),
       1,
       {kNetStart, refused}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    if (!c.answer.empty()) f.device->Answer(0x8B, c.answer);
    EXPECT_EQ(f.client->NetStart(), c.result);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    EXPECT_EQ(Hex(f.device->m_written[0]), "3C 8B 00 8B 3E");
    std::vector<std::wstring> texts;
    // Waiting and time-out texts depend on timing, so they are dropped before comparing; rfind at
    // position 0 matches every text that starts with the waiting prefix.
    for (const auto& t : f.status.Texts())
      if (t != protocol_texts::WAIT_TIMEOUT && t.rfind(L"ожидание ответа", 0) != 0) texts.push_back(t);
    EXPECT_EQ(texts, c.texts);
  }
}
