/*
 * Runs three coordinator commands of ModemClient against a scripted device and a virtual clock:
 * reading the router table from 0xC5 fragments, clearing it, and LEAVE NET with its two replies.
 * Entry, Fragment and LeaveNetReply build the wire data, and ExpectRouter checks a decoded row
 * against Entry's pattern. Each case checks the written frames, the table, the status texts and
 * elapsed virtual time. LEAVE NET tests reset the global g_leaveNetSequence around each test
 * because every client shares it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

const std::wstring kInfoTable = L"выдача команды INFO TABLE";
const std::wstring kInfoTableEmpty = L"INFO TABLE пустая";
const std::wstring kInfoTableDone = L"чтение INFO TABLE завершено";
const std::wstring kInfoTableNoAnswer = L"ошибка чтения: нет ответа на команду INFO TABLE";
const std::wstring kClear = L"выдача команды INFO TABLE CLEAR";
const std::wstring kCleared = L"таблица очищена";
const std::wstring kClearNoAnswer = L"ошибка чтения: нет ответа на команду INFO TABLE CLEAR";
const std::wstring kLeaveNet = L"выдача команды LEAVE NET";
const std::wstring kAccepted = L"указание исключить модем принято";

// The 24 bytes of one router of the table; router k gets serial "RTR0000kk", MAC 0k 01 .. 07,
// address 0x1000 + k, parent 0x0100 + k and restart reason 16.
std::vector<uint8_t> Entry(int k) {
  // The "RTR%06d" format gives exactly nine characters for k of 0..999999. Only those nine bytes
  // are copied, without the terminator.
  char serial[16];
  std::snprintf(serial, sizeof serial, "RTR%06d", k);
  std::vector<uint8_t> e(serial, serial + 9);
  // The first MAC byte is k itself, which ExpectRouter expects as two lowercase hex digits,
  // followed by bytes 1 to 7.
  e.push_back(static_cast<uint8_t>(k));
  for (uint8_t b = 1; b <= 7; ++b) e.push_back(b);
  // Address and parent are high byte first. For k = 3 the bytes 10 03 and 01 03 decode to 0x1003
  // and 0x0103, so k must stay within 0..255.
  e.push_back(0x10);
  e.push_back(static_cast<uint8_t>(k));
  e.push_back(0x01);
  e.push_back(static_cast<uint8_t>(k));
  // Restart reason 16 comes next, and the two 0xEE bytes complete the 24 bytes (9 + 1 + 7 + 2 + 2
  // + 1 + 2). No checked field reads them.
  e.push_back(16);
  e.push_back(0xEE);
  e.push_back(0xEE);
  return e;
}

// A 0xC5 fragment announcing `tableSize` routers and carrying routers first .. first + count - 1.
std::vector<uint8_t> Fragment(int tableSize, int first, int count) {
  // The header is the table size, high byte first, then AA BB, which nothing checks. Fragment(10,
  // 0, 10) gives 4 + 240 = 244 payload bytes, or 249 with the five framing bytes.
  std::vector<uint8_t> payload = {static_cast<uint8_t>(tableSize >> 8), static_cast<uint8_t>(tableSize), 0xAA, 0xBB};
  for (int k = first; k < first + count; ++k) {
    const auto e = Entry(k);
    payload.insert(payload.end(), e.begin(), e.end());
  }
  return Frame(0xC5, payload);
}

void ExpectRouter(const RouterEntry& row, int k) {
  SCOPED_TRACE(k);
  wchar_t serial[16];
  std::swprintf(serial, 16, L"RTR%06d", k);
  wchar_t mac[32];
  std::swprintf(mac, 32, L"%02x:01:02:03:04:05:06:07", k);
  EXPECT_EQ(row.m_serialNumber, serial);
  EXPECT_EQ(row.m_macAddress, mac);
  EXPECT_EQ(row.m_networkAddress, 0x1000 + k);
  EXPECT_EQ(row.m_parentAddress, 0x0100 + k);
  EXPECT_EQ(row.m_status, RestartReasonText(16));
}

// The reply of LEAVE NET with result code `result` in payload byte 10.
std::vector<uint8_t> LeaveNetReply(uint8_t result) {
  // Only byte 10 carries the result; bytes 0 to 9 are filler 0x77, and the reply code is 0xCA.
  std::vector<uint8_t> payload(11, 0x77);
  payload[10] = result;
  return Frame(0xCA, payload);
}

}  // namespace

TEST(InfoTableTest, ReadsTheTableAcrossFragmentsOfOneRequest) {
  struct Case {
    const char* name;
    std::vector<uint8_t> line;  // everything the coordinator sends after the request
    int result;
    size_t rows;
    std::wstring lastText;
  };
  const Case cases[] = {
      {"Empty", Fragment(0, 0, 0), 0, 0, kInfoTableEmpty},
      {"ThreeRouters", Fragment(3, 0, 3), 0, 3, kInfoTableDone},
      {"TwentyFiveRoutersInThreeFragments", Concat({Fragment(25, 0, 10), Fragment(25, 10, 10), Fragment(25, 20, 5)}), 0,
       25, kInfoTableDone},
      {"TenRoutersInOneFullFragment", Fragment(10, 0, 10), 0, 10, kInfoTableDone},
      {"SecondFragmentMissing", Fragment(20, 0, 10), 1, 10, kInfoTableNoAnswer},
      // The table shrank between fragments: the read ends with the rows taken.
      {"SizeShrinksToRowsTaken", Concat({Fragment(20, 0, 10), Fragment(10, 10, 10)}), 0, 10, kInfoTableDone},
      {"SizeShrinksToZero", Concat({Fragment(20, 0, 10), Fragment(0, 10, 0)}), 0, 10, kInfoTableDone},
      // A size that grows is followed: ten more are taken from the next fragment.
      {"SizeGrows", Concat({Fragment(12, 0, 10), Fragment(22, 10, 10), Fragment(22, 20, 2)}), 0, 22, kInfoTableDone},
      // Frames of another code between fragments are ignored.
      {"ForeignFrameBetweenFragments", Concat({Fragment(12, 0, 10), Frame(0x4A, {1}), Fragment(12, 10, 2)}), 0, 12,
       kInfoTableDone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    f.info.m_routerTable.resize(4);  // the old table is replaced
    // The whole line answers the one 0x85 request at once. Later fragments are never requested
    // separately, as the single written frame confirms.
    f.device->Answer(0x85, c.line);
    EXPECT_EQ(f.client->ReadInfoTable(), c.result);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    // The bytes are '<', 0x85, length 0, checksum 0x85 and '>'.
    EXPECT_EQ(Hex(f.device->m_written[0]), "3C 85 00 85 3E");
    // SecondFragmentMissing keeps the ten rows already taken while still failing.
    // SizeShrinksToRowsTaken stops once the new size, 10, is reached, so the second fragment's
    // rows are dropped.
    ASSERT_EQ(f.info.m_routerTable.size(), c.rows);
    for (size_t k = 0; k < c.rows; ++k) ExpectRouter(f.info.m_routerTable[k], static_cast<int>(k));
    EXPECT_EQ(f.status.Texts().front(), kInfoTable);
    EXPECT_EQ(f.status.Last(), c.lastText);
  }
}

// Half of a 20-router table arrives, so the next-fragment wait uses the normal 2 s time-out. It is
// noticed at 2.1 s, and the failure text follows 600 ms later.
TEST(InfoTableTest, MissingFragmentTimesOutOnTheClientTimeout) {
  ClientFixture f;
  f.device->Answer(0x85, Fragment(20, 0, 10));
  const int64_t start = f.clock.NowMs();
  EXPECT_EQ(f.client->ReadInfoTable(), 1);
  const auto& entries = f.status.Entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].text, protocol_texts::WAIT_TIMEOUT);
  EXPECT_EQ(entries[entries.size() - 2].atMs - start, 2100);
  EXPECT_EQ(entries.back().atMs - start, 2700);
}

TEST(InfoTableTest, ALateFragmentOnASlowLineIsReadToItsEnd) {
  // Ten routers at 1200 baud (a byte about every 9 ms), the answer beginning 1.9 s after the
  // request: each of its 249 bytes comes in time, the last one past twice the time-out.
  ClientFixture f;
  // Each byte costs 9 ms of virtual time, and the answer starts 1900 ms after the request.
  f.device->m_byteCostMs = 9;
  f.device->Answer(0x85, Fragment(10, 0, 10), 1900);
  const int64_t start = f.clock.NowMs();
  EXPECT_EQ(f.client->ReadInfoTable(), 0);
  // 1900 + 249 * 9 = 4141 ms, past 4 s from the request. The frame itself lasts only 2241 ms, and
  // each 9 ms gap restarts the time-out.
  EXPECT_EQ(f.clock.NowMs() - start, 1900 + 249 * 9);
  ASSERT_EQ(f.info.m_routerTable.size(), 10u);
  for (size_t k = 0; k < 10; ++k) ExpectRouter(f.info.m_routerTable[k], static_cast<int>(k));
  EXPECT_EQ(f.status.Last(), kInfoTableDone);
}

TEST(InfoTableTest, DecodesTheEntryFields) {
  ClientFixture f;
  std::vector<uint8_t> entry = {'1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  // serial number
                                0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05,       // MAC
                                0x12, 0x34, 0x00, 0x00,                               // address, parent
                                0x83, 0x00, 0x00};                                    // restart reason 131
  // The second entry has serial 'ABC' plus six zero bytes, an all-zero MAC, address FF FF, parent
  // 00 01 and reason 3.
  std::vector<uint8_t> padded = {'A', 'B', 'C', 0, 0, 0,    0,    0,    0,    0,    0, 0,
                                 0,   0,   0,   0, 0, 0xFF, 0xFF, 0x00, 0x01, 0x03, 0, 0};
  f.device->Answer(0x85, Frame(0xC5, Concat({{0x00, 0x02, 0x00, 0x00}, entry, padded})));
  EXPECT_EQ(f.client->ReadInfoTable(), 0);
  ASSERT_EQ(f.info.m_routerTable.size(), 2u);
  const RouterEntry& row = f.info.m_routerTable[0];
  EXPECT_EQ(row.m_serialNumber, L"123456789");
  EXPECT_EQ(row.m_macAddress, L"ab:cd:ef:01:02:03:04:05");
  EXPECT_EQ(row.m_networkAddress, 0x1234);
  EXPECT_EQ(row.m_parentAddress, 0);
  EXPECT_EQ(row.m_status, RestartReasonText(131));
  EXPECT_EQ(row.m_statusCode, 131);
  // A serial number shorter than nine characters is padded with zero bytes on the wire; the
  // row keeps all nine characters.
  const RouterEntry& second = f.info.m_routerTable[1];
  EXPECT_EQ(second.m_serialNumber, std::wstring(L"ABC") + std::wstring(6, L'\0'));
  EXPECT_EQ(second.m_macAddress, L"00:00:00:00:00:00:00:00");
  EXPECT_EQ(second.m_networkAddress, 0xFFFF);
  EXPECT_EQ(second.m_parentAddress, 1);
  EXPECT_EQ(second.m_status, RestartReasonText(3));
  EXPECT_EQ(second.m_statusCode, 3);
}

TEST(InfoTableTest, TheAreaIsClearedForEveryFragment) {
  // The second fragment announces two more routers but carries one: the missing entry reads
  // as zeros, not as what the longer first fragment left in the area.
  ClientFixture f;
  f.device->Answer(0x85, Concat({Fragment(12, 0, 10), Fragment(12, 10, 1)}));
  EXPECT_EQ(f.client->ReadInfoTable(), 0);
  ASSERT_EQ(f.info.m_routerTable.size(), 12u);
  ExpectRouter(f.info.m_routerTable[10], 10);
  const RouterEntry& missing = f.info.m_routerTable[11];
  // Nine zero characters, not the 'RTR000001' that the first fragment put in the same slot of the
  // area.
  EXPECT_EQ(missing.m_serialNumber, std::wstring(9, L'\0'));
  EXPECT_EQ(missing.m_macAddress, L"00:00:00:00:00:00:00:00");
  EXPECT_EQ(missing.m_networkAddress, 0);
  EXPECT_EQ(missing.m_parentAddress, 0);
  EXPECT_EQ(missing.m_status, RestartReasonText(0));
}

TEST(InfoTableTest, UnsentRequestFailsWithoutWaiting) {
  ClientFixture f;
  // Three stale rows: the table ends up empty even though the send fails and nothing is read.
  f.info.m_routerTable.resize(3);
  f.device->m_shortWriteBy = 1;
  EXPECT_EQ(f.client->ReadInfoTable(), 1);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_TRUE(f.info.m_routerTable.empty());
  EXPECT_EQ(f.status.Texts(), (std::vector<std::wstring>{kInfoTable, protocol_texts::WRITE_FAILED}));
}

TEST(InfoTableClearTest, WaitsUpTo100SecondsAndEmptiesTheTableOnlyAfterTheAnswer) {
  struct Case {
    const char* name;
    int64_t answerAfterMs;  // -1: no answer
    int result;
    std::wstring lastText;
  };
  const Case cases[] = {
      {"AnsweredAtOnce", 0, 0, kCleared},
      {"AnsweredAfter60Seconds", 60000, 0, kCleared},
      {"AnsweredAfter99Seconds", 99000, 0, kCleared},
      {"NoAnswer", -1, 1, kClearNoAnswer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    f.info.m_routerTable.resize(3);
    // The table size at every status text: it is still whole while the command waits.
    std::vector<size_t> rowsAtText;
    // Wraps the status line so each SetText records the table size and then forwards the text to
    // the fixture's recorder, keeping size and text paired.
    struct Watch : StatusLine {
      ModemInfo* info;
      std::vector<size_t>* rows;
      RecordingStatusLine* inner;
      void SetText(const std::wstring& t) override {
        rows->push_back(info->m_routerTable.size());
        inner->SetText(t);
      }
    } watch;
    watch.info = &f.info;
    watch.rows = &rowsAtText;
    watch.inner = &f.status;
    // A second client on the same port and info, wired to the wrapper; f.client takes no part
    // here.
    ModemClient client(*f.port, f.info, watch, f.clock);
    if (c.answerAfterMs >= 0) f.device->Answer(0x85, Frame(0xC5, {0x00}), c.answerAfterMs);
    const int64_t start = f.clock.NowMs();

    EXPECT_EQ(client.ClearInfoTable(), c.result);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    // The bytes are '<', 0x85, length 1, payload 01, checksum 85 ^ 01 ^ 01 = 85 and '>'.
    EXPECT_EQ(Hex(f.device->m_written[0]), "3C 85 01 01 85 3E");
    EXPECT_EQ(client.TimeoutSec(), 2);
    EXPECT_EQ(f.status.Texts().front(), kClear);
    EXPECT_EQ(f.status.Last(), c.lastText);
    ASSERT_GE(rowsAtText.size(), 2u);
    // Every text but the last sees three rows. The table is emptied only after the answer, and on
    // failure it is never emptied.
    for (size_t i = 0; i + 1 < rowsAtText.size(); ++i) EXPECT_EQ(rowsAtText[i], 3u) << i;
    EXPECT_EQ(f.info.m_routerTable.size(), c.result == 0 ? 0u : 3u);
    if (c.result == 0) {
      EXPECT_GE(f.clock.NowMs() - start, c.answerAfterMs);
    } else {
      const auto& entries = f.status.Entries();
      EXPECT_EQ(entries[entries.size() - 2].text, protocol_texts::WAIT_TIMEOUT);
      // 100 s of silence, seen at the next 300 ms read.
      EXPECT_GE(entries[entries.size() - 2].atMs - start, 100000);
      EXPECT_LT(entries[entries.size() - 2].atMs - start, 100300);
    }
  }
}

class LeaveNetTest : public ::testing::Test {
 protected:
  // g_leaveNetSequence is a global shared by every client. Resetting it at both ends makes each
  // test's first request carry sequence 01.
  void SetUp() override { g_leaveNetSequence = 0; }
  void TearDown() override { g_leaveNetSequence = 0; }
};

TEST_F(LeaveNetTest, SequenceRunsFrom1To254AndIsUsedUpEvenWhenNothingIsSent) {
  ClientFixture f;
  f.device->m_shortWriteBy = 1;  // every request fails to go out
  // 255 calls, one more than the 254 sequence values, so the last call wraps back to 1.
  for (int i = 0; i < 255; ++i) EXPECT_EQ(f.client->LeaveNet(L"123456789"), 1);
  ASSERT_EQ(f.device->m_written.size(), 255u);
  EXPECT_EQ(Hex(f.device->m_written[0]), "3C 8A 0A 01 31 32 33 34 35 36 37 38 39 B0 3E");
  // For sequence FE: 8A ^ 0A ^ FE = 7E, and the nine digits 31..39 XOR to 31, giving 4F. The same
  // steps for sequence 01 give B0.
  EXPECT_EQ(Hex(f.device->m_written[253]), "3C 8A 0A FE 31 32 33 34 35 36 37 38 39 4F 3E");
  EXPECT_EQ(Hex(f.device->m_written[254]), "3C 8A 0A 01 31 32 33 34 35 36 37 38 39 B0 3E");
  // Byte 3 is the sequence: i % 254 + 1 runs 1..254 and gives 1 again at i = 254.
  for (size_t i = 0; i < 255; ++i) EXPECT_EQ(f.device->m_written[i][3], i % 254 + 1) << i;
  EXPECT_EQ(f.status.Last(), protocol_texts::WRITE_FAILED);
  EXPECT_EQ(f.device->m_readCount, 0);
}

TEST_F(LeaveNetTest, SequenceIsSharedByAllClients) {
  ClientFixture first;
  ClientFixture second;
  // Nobody answers: each request times out after it went out.
  EXPECT_EQ(first.client->LeaveNet(L"123456789"), 1);
  EXPECT_EQ(second.client->LeaveNet(L"123456789"), 1);
  EXPECT_EQ(first.device->m_written.at(0)[3], 1);
  EXPECT_EQ(second.device->m_written.at(0)[3], 2);
}

TEST_F(LeaveNetTest, ShortSerialNumberIsPaddedWithZeroBytes) {
  ClientFixture f;
  EXPECT_EQ(f.client->LeaveNet(L"ABC"), 1);  // no answer
  // The payload is sequence 01, then 'ABC' and six zero bytes to fill nine; checksum 81 ^ 41 ^ 42
  // ^ 43 = C1.
  EXPECT_EQ(Hex(f.device->m_written.at(0)), "3C 8A 0A 01 41 42 43 00 00 00 00 00 00 C1 3E");
}

TEST_F(LeaveNetTest, SerialNumberThatOneByteCannotCarryIsRefusedBeforeAnythingIsSent) {
  // U+0100 is one past a byte, U+0416 is far above it, and ten characters exceed the nine that the
  // frame carries.
  const std::wstring bad[] = {L"12345678\u0100", L"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416",
                              L"1234567890"};
  for (const auto& serial : bad) {
    ClientFixture f;
    EXPECT_EQ(f.client->LeaveNet(serial), 1);
    EXPECT_TRUE(f.device->m_written.empty());
    EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{L"ошибка: некорректно указан SN2"});
  }
  EXPECT_EQ(g_leaveNetSequence, 0);
  // Characters up to U+00FF go out as their code.
  ClientFixture f;
  EXPECT_EQ(f.client->LeaveNet(L"\u00FF\u00E9"), 1);  // no answer
  // Checksum 8A ^ 0A ^ 01 ^ FF ^ E9 = 97.
  EXPECT_EQ(Hex(f.device->m_written.at(0)), "3C 8A 0A 01 FF E9 00 00 00 00 00 00 00 97 3E");
}

TEST_F(LeaveNetTest, JudgesBothRepliesAndWaits10ThenUpTo190Seconds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> line;  // everything the coordinator sends after the request
    int result;
    std::vector<std::wstring> texts;  // status texts apart from waiting and progress texts
    int64_t endMs;                    // virtual time the command takes
  };
  const std::wstring noAnswer1 = L"ошибка чтения: нет ответа(1) на команду LEAVE NET";
  const std::wstring noAnswer2 = L"ошибка чтения: нет ответа(2) на команду LEAVE NET";
  // Silence is noticed at the next 300 ms read, then the time-out text stays 600 ms.
  const int64_t firstTimeout = 10200 + 600;
  // Scripted replies arrive at once, so the 190 s second wait starts at virtual time zero.
  const int64_t secondTimeout = 190200 + 600;
  // First results 0x22, 0x80 and 0x04 fail, each with its own text, and 0x01 leads to a second
  // reply. Any other first result returns 0 with no further text. For the second reply, 0x02
  // succeeds with a text, 0x08 fails, and any other value returns 0 silently.
  const Case cases[] = {
      {"AlreadyRunning",
       LeaveNetReply(0x22),
       1,
       {kLeaveNet, L"указание исключить модем не принято, процедура исключения уже запущена"},
       0},
      {"RouterNotFound",
       LeaveNetReply(0x80),
       1,
       {kLeaveNet, L"указание исключить модем не принято, роутер не найден в таблице"},
       0},
      {"SFalse", LeaveNetReply(0x04), 1, {kLeaveNet, L"указание исключить модем не принято, результат s-false"}, 0},
      {"OtherFirstResult", LeaveNetReply(0x00), 0, {kLeaveNet}, 0},
      {"Excluded",
       Concat({LeaveNetReply(0x01), LeaveNetReply(0x02)}),
       0,
       {kLeaveNet, kAccepted, L"указание исключить модем обработано, модем исключен"},
       0},
      {"AFalse",
       Concat({LeaveNetReply(0x01), LeaveNetReply(0x08)}),
       1,
       {kLeaveNet, kAccepted, L"указание исключить модем не принято, результат a-false"},
       0},
      {"OtherSecondResult", Concat({LeaveNetReply(0x01), LeaveNetReply(0x55)}), 0, {kLeaveNet, kAccepted}, 0},
      {"NoFirstReply", {}, 1, {kLeaveNet, noAnswer1}, firstTimeout},
      {"NoSecondReply", LeaveNetReply(0x01), 1, {kLeaveNet, kAccepted, noAnswer2}, secondTimeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    if (!c.line.empty()) f.device->Answer(0x8A, c.line);
    const int64_t start = f.clock.NowMs();
    EXPECT_EQ(f.client->LeaveNet(L"123456789"), c.result);
    EXPECT_EQ(f.client->TimeoutSec(), 2);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    EXPECT_EQ(Hex(f.device->m_written[0]), "3C 8A 0A 01 31 32 33 34 35 36 37 38 39 B0 3E");
    std::vector<std::wstring> texts;
    // Drops the time-out and progress texts, whose count depends on timing, and keeps the
    // command's own texts.
    for (const auto& t : f.status.Texts())
      if (t != protocol_texts::WAIT_TIMEOUT && t.rfind(L"ожидание ответа", 0) != 0) texts.push_back(t);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(f.clock.NowMs() - start, c.endMs);
    // Reset inside the loop, so each case's request carries sequence 01 and checksum B0.
    g_leaveNetSequence = 0;
  }
}

TEST_F(LeaveNetTest, SecondReplyMayComeLateInTheLongWait) {
  ClientFixture f;
  // The first reply comes at 9 s, inside the 10 s first wait. The second comes 180 s later at 189
  // s, inside the 190 s second wait.
  f.device->Answer(0x8A, LeaveNetReply(0x01), 9000);  // first reply just inside 10 s
  const int64_t start = f.clock.NowMs();
  f.device->Feed(LeaveNetReply(0x02), start + 9000 + 180000);
  EXPECT_EQ(f.client->LeaveNet(L"123456789"), 0);
  EXPECT_EQ(f.status.Last(), L"указание исключить модем обработано, модем исключен");
  EXPECT_EQ(f.clock.NowMs() - start, 189000);
  EXPECT_EQ(f.client->TimeoutSec(), 2);
  // The long wait shows the progress value 0, never a negative one.
  bool sawZero = false;
  for (const auto& t : f.status.Texts()) {
    EXPECT_EQ(t.find(L"ожидание ответа -"), std::wstring::npos);
    sawZero = sawZero || t == L"ожидание ответа 0 %";
  }
  EXPECT_TRUE(sawZero);
}

TEST_F(LeaveNetTest, DeviceErrorInsteadOfTheSecondReplyIsAFailure) {
  ClientFixture f;
  // A device-error frame with code 0x10 replaces the second reply. The command returns 1 with that
  // error's text and restores the 2 s time-out.
  f.device->Answer(0x8A, Concat({LeaveNetReply(0x01), Frame('K', {0x10})}));
  EXPECT_EQ(f.client->LeaveNet(L"123456789"), 1);
  EXPECT_EQ(f.status.Last(), L"неправильный серийный номер роутера");
  EXPECT_EQ(f.client->TimeoutSec(), 2);
}

TEST_F(LeaveNetTest, SerialNumberOfATableRowGoesBackByteForByte) {
  ClientFixture f;
  // Bytes 0xE9, 0xFF and the trailing zeros check that the table read keeps each byte as one
  // character and that LeaveNet sends each one back unchanged.
  const std::vector<uint8_t> serial = {'R', 0xE9, 0xFF, 'x', '1', 0x00, 0x00, 0x00, 0x00};
  f.device->Answer(0x85, Frame(0xC5, Concat({{0x00, 0x01, 0x00, 0x00}, serial, std::vector<uint8_t>(15, 0)})));
  ASSERT_EQ(f.client->ReadInfoTable(), 0);
  ASSERT_EQ(f.info.m_routerTable.size(), 1u);
  EXPECT_EQ(f.client->LeaveNet(f.info.m_routerTable[0].m_serialNumber), 1);  // no answer
  ASSERT_EQ(f.device->m_written.size(), 2u);
  // m_written[0] is the INFO TABLE request. In the LEAVE NET frame, bytes 4 to 12 are the serial,
  // after '<', code, length and sequence.
  const std::vector<uint8_t> sent(f.device->m_written[1].begin() + 4, f.device->m_written[1].begin() + 13);
  EXPECT_EQ(Hex(sent), Hex(serial));
}
