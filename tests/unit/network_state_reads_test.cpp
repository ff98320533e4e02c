/*
 * Checks the client's network-state reads against a scripted device, both one by one and as the
 * eight-step ReadNetworkState sequence; each read is a single request with an empty payload. A
 * table ties each read to its member-function pointer, command byte, status and no-answer texts
 * and the ModemInfo string it fills, so the per-read tests can loop over it. The black list has no
 * string target and is checked through m_blackList. The fixture's clock lets pauses and time-outs
 * be checked to the exact millisecond.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "modem/modem_texts.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

using ReadFn = int (ModemClient::*)();

// One network-state read: its request, its texts and the record member it fills.
struct ReadCase {
  // Used by Read() to find a row and shown in the trace of failing cases.
  const char* name;
  ReadFn read;
  uint8_t code;
  const wchar_t* statusText;
  const wchar_t* noAnswerText;
  // Pointer to the ModemInfo string member the read fills; it is null for the black list, whose
  // result is a vector of addresses.
  std::wstring ModemInfo::*target;
};

// Rows follow the order in which ReadNetworkState sends its requests, so the sequence test builds
// its expected status texts from this table.
const ReadCase kReads[] = {
    {"CurrentChannel", &ModemClient::ReadCurrentChannel, 0x11, L"чтение текущего канала",
     L"ошибка чтения: нет ответа на команду чтения текущего канала", &ModemInfo::m_currentChannel},
    {"NetworkStatus", &ModemClient::ReadNetworkStatus, 0x16, L"чтение текущего статуса",
     L"ошибка чтения: нет ответа на команду чтения текущего статуса", &ModemInfo::m_networkStatus},
    {"NetworkAddress", &ModemClient::ReadNetworkAddress, 0x12, L"чтение текущего адреса",
     L"ошибка чтения: нет ответа на команду чтения текущего адреса", &ModemInfo::m_networkAddress},
    {"ParentAddress", &ModemClient::ReadParentAddress, 0x13, L"чтение адреса родителя",
     L"ошибка чтения: нет ответа на команду чтения адреса родителя", &ModemInfo::m_parentAddress},
    {"ParentMac", &ModemClient::ReadParentMac, 0x15, L"чтение MAC-адреса родителя",
     L"ошибка чтения: нет ответа на команду чтения MAC-адреса родителя", &ModemInfo::m_parentMac},
    {"CoordinatorMac", &ModemClient::ReadCoordinatorMac, 0x14, L"чтение MAC-адреса координатора",
     L"ошибка чтения: нет ответа на команду чтения MAC-адреса координатора", &ModemInfo::m_coordinatorMac},
    {"NeighbourCount", &ModemClient::ReadNeighbourCount, 0x17, L"чтение количества соседей",
     L"ошибка чтения: нет ответа на команду чтения количества соседей", &ModemInfo::m_neighbourCount},
    {"BlackList", &ModemClient::ReadBlackList, 0x18, L"чтение black листа",
     L"ошибка чтения: нет ответа на команду чтения black листа", nullptr},
};

// Finds a row by name and throws std::out_of_range for a name that is not in the table, so a
// misspelt case fails at once.
const ReadCase& Read(const char* name) {
  for (const auto& r : kReads)
    if (std::string(r.name) == name) return r;
  throw std::out_of_range(name);
}

// A modem that answers every network-state request.
void AnswerAll(ScriptedDevice& device) {
  // Each answer's command is the request code with 0x40 set. The payloads are the ones the
  // sequence test expects to see decoded.
  device.Answer(0x11, Frame(0x51, {0x0B}));
  device.Answer(0x16, Frame(0x56, {0xFF}));
  device.Answer(0x12, Frame(0x52, {0x12, 0x34}));
  device.Answer(0x13, Frame(0x53, {0x00, 0x0A}));
  device.Answer(0x15, Frame(0x55, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
  device.Answer(0x14, Frame(0x54, {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05}));
  device.Answer(0x17, Frame(0x57, {0x03}));
  device.Answer(0x18, Frame(0x58, {0x02, 0x12, 0x34, 0x00, 0x05}));
}

}  // namespace

TEST(NetworkStateReadsTest, SequenceSendsEightRequestsInOrderWithPausesAndDecodesAll) {
  ClientFixture f;
  AnswerAll(*f.device);
  // Values of the other read sequence and edits: the reset at the start empties them.
  f.info.m_serialNumber = L"123456789";
  f.info.m_panId = 0x1234;
  f.info.m_panIdState = STATE_KNOWN | STATE_CHANGED;
  f.info.m_routerTable.resize(2);
  const int64_t start = f.clock.NowMs();

  EXPECT_EQ(f.client->ReadNetworkState(), 0);

  const char* expectedRequests[] = {"3C 11 00 11 3E", "3C 16 00 16 3E", "3C 12 00 12 3E", "3C 13 00 13 3E",
                                    "3C 15 00 15 3E", "3C 14 00 14 3E", "3C 17 00 17 3E", "3C 18 00 18 3E"};
  ASSERT_EQ(f.device->m_written.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Hex(f.device->m_written[i]), expectedRequests[i]) << i;
    // Answers come at once: the requests are 100 ms apart, the pause after each step.
    EXPECT_EQ(f.device->m_writtenAtMs[i] - start, static_cast<int64_t>(100 * i)) << i;
  }
  EXPECT_EQ(f.clock.NowMs() - start, 800);  // the last step is followed by a pause too

  EXPECT_EQ(f.info.m_currentChannel, L"11");
  EXPECT_EQ(f.info.m_networkStatus, L"сетевой статус не определен");
  // The raw status byte 0xFF is kept as the numeric code beside its text.
  EXPECT_EQ(f.info.m_networkStatusCode, 0xFF);
  EXPECT_EQ(f.info.m_networkAddress, L"1234");
  EXPECT_EQ(f.info.m_parentAddress, L"000a");
  EXPECT_EQ(f.info.m_parentMac, L"00:11:22:33:44:55:66:77");
  EXPECT_EQ(f.info.m_coordinatorMac, L"ab:cd:ef:01:02:03:04:05");
  EXPECT_EQ(f.info.m_neighbourCount, L"03");
  // Black-list payload 02 12 34 00 05 is a count of two, then the pairs 0x1234 and 0x0005.
  EXPECT_EQ(f.info.m_blackList, (std::vector<int32_t>{0x1234, 5}));

  EXPECT_EQ(f.info.m_serialNumber, L"");
  EXPECT_EQ(f.info.m_panId, -1);
  EXPECT_EQ(f.info.m_panIdState, 0);
  EXPECT_TRUE(f.info.m_routerTable.empty());

  std::vector<std::wstring> expectedTexts;
  for (const auto& r : kReads) expectedTexts.push_back(r.statusText);
  // When every answer arrives, only each read's own status text appears, in table order.
  EXPECT_EQ(f.status.Texts(), expectedTexts);
}

TEST(NetworkStateReadsTest, DecodesEachPayload) {
  struct Case {
    const char* read;
    std::vector<uint8_t> payload;
    std::wstring text;
  };
  // Channel and neighbour count print as decimal with at least two digits, so 0x0B is "11", 0x05
  // is "05" and 0xC8 is "200"; 0xFF prints as "---". Addresses print as four lowercase hex digits
  // with the first byte high, so a lone 0xAB reads as "ab00". MACs are eight lowercase hex pairs
  // joined by colons.
  const Case cases[] = {
      {"CurrentChannel", {0x0B}, L"11"},
      {"CurrentChannel", {0x05}, L"05"},
      {"CurrentChannel", {0xC8}, L"200"},
      {"CurrentChannel", {0xFF}, L"---"},
      {"CurrentChannel", {}, L"00"},  // missing bytes read as 0
      {"NeighbourCount", {0x00}, L"00"},
      {"NeighbourCount", {0x0C}, L"12"},
      {"NeighbourCount", {0xFF}, L"---"},
      {"NetworkStatus", {0xFF}, L"сетевой статус не определен"},
      {"NetworkAddress", {0x12, 0x34}, L"1234"},
      {"NetworkAddress", {0x00, 0x0A}, L"000a"},
      {"NetworkAddress", {0xAB}, L"ab00"},
      {"ParentAddress", {0xFF, 0xFE}, L"fffe"},
      {"ParentMac", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}, L"00:11:22:33:44:55:66:77"},
      {"CoordinatorMac", {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05}, L"ab:cd:ef:01:02:03:04:05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.read) + " " + Hex(c.payload));
    const ReadCase& r = Read(c.read);
    ClientFixture f;
    // Seeding "old" shows that each read replaces an earlier value rather than keeping it.
    f.info.*r.target = L"old";
    f.device->Answer(r.code, Frame(r.code | 0x40, c.payload));
    // Calls the read through its member-function pointer on the fixture's client.
    EXPECT_EQ((f.client.get()->*r.read)(), 0);
    EXPECT_EQ(f.info.*r.target, c.text);
    ASSERT_EQ(f.device->m_written.size(), 1u);
    EXPECT_EQ(Hex(f.device->m_written[0]), Hex({0x3C, r.code, 0x00, r.code, 0x3E}));
    // A successful read leaves only its own status text.
    EXPECT_EQ(f.status.Texts(), std::vector<std::wstring>{r.statusText});
  }
}

TEST(NetworkStateReadsTest, DecodesBlackListUpToTheReceivedPayload) {
  // Twenty pairs follow the count byte; pair i is 0x10+i high and 0xA0+i low, so the first entry
  // is 0x10A0.
  std::vector<uint8_t> twenty = {20};
  std::vector<int32_t> twentyValues;
  for (int i = 0; i < 20; ++i) {
    twenty.push_back(0x10 + i);
    twenty.push_back(0xA0 + i);
    twentyValues.push_back((0x10 + i) * 256 + 0xA0 + i);
  }
  std::vector<uint8_t> full = {127};  // the largest list a 255-byte payload carries
  std::vector<int32_t> fullValues;
  // One count byte plus 127 two-byte pairs is exactly 255 payload bytes.
  for (int i = 0; i < 127; ++i) {
    full.push_back(static_cast<uint8_t>(i));
    full.push_back(0x01);
    fullValues.push_back(i * 256 + 1);
  }
  std::vector<uint8_t> overAnnounced = full;
  overAnnounced[0] = 0xFF;  // 255 entries announced, 127 carried

  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    std::vector<int32_t> values;
  };
  // The list length is the smaller of the announced count and the whole pairs received: 1
  // announced of 2 sent gives one entry, and 5 announced of 2 gives two. A trailing lone byte is
  // dropped.
  const Case cases[] = {
      {"Empty", {0x00}, {}},
      {"NoPayload", {}, {}},
      {"Two", {0x02, 0x12, 0x34, 0x00, 0x05}, {0x1234, 5}},
      {"FewerAnnouncedThanSent", {0x01, 0x12, 0x34, 0x00, 0x05}, {0x1234}},
      {"MoreAnnouncedThanSent", {0x05, 0x12, 0x34, 0x00, 0x05}, {0x1234, 5}},
      {"HalfEntryAtTheEnd", {0x02, 0x12, 0x34, 0x00}, {0x1234}},
      {"TwentyEntries", twenty, twentyValues},
      {"LargestPayload", full, fullValues},
      {"OverAnnouncedLargestPayload", overAnnounced, fullValues},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientFixture f;
    // Seeding {7, 8, 9} shows the list is replaced, not appended to, even when the answer holds no
    // entries.
    f.info.m_blackList = {7, 8, 9};
    f.device->Answer(0x18, Frame(0x58, c.payload));
    EXPECT_EQ(f.client->ReadBlackList(), 0);
    EXPECT_EQ(f.info.m_blackList, c.values);
  }
}

TEST(NetworkStateReadsTest, EachReadWithoutAnswerWritesItsTextAndLeavesTargetEmpty) {
  for (const auto& r : kReads) {
    SCOPED_TRACE(r.name);
    ClientFixture f;
    // A read that gets no answer clears its target, so "old" must become empty; the black-list
    // read empties m_blackList instead.
    if (r.target) f.info.*r.target = L"old";
    f.info.m_blackList = {1};
    const int64_t start = f.clock.NowMs();
    EXPECT_EQ((f.client.get()->*r.read)(), 1);
    if (r.target) {
      EXPECT_EQ(f.info.*r.target, L"");
    } else {
      EXPECT_TRUE(f.info.m_blackList.empty());
    }
    const auto& entries = f.status.Entries();
    // The read's status text comes first, the time-out text second to last and the no-answer text
    // last; other waiting texts may lie in between.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().text, r.statusText);
    EXPECT_EQ(entries[entries.size() - 2].text, protocol_texts::WAIT_TIMEOUT);
    EXPECT_EQ(entries.back().text, r.noAnswerText);
    // Two seconds of silence (seen at the next 300 ms read), then 600 ms with the time-out text.
    EXPECT_EQ(entries[entries.size() - 2].atMs - start, 2100);
    EXPECT_EQ(entries.back().atMs - entries[entries.size() - 2].atMs, 600);
  }
}

TEST(NetworkStateReadsTest, FailedCoordinatorMacReadEndsTheSequence) {
  ClientFixture f;
  AnswerAll(*f.device);
  // The coordinator-MAC request is the sixth, so only six requests go out. Values decoded before
  // it stay, its own field is left empty, and the two steps after it never run, so their fields
  // stay empty.
  f.device->AnswerOnce(0x14, {});  // the coordinator's MAC gets no answer
  EXPECT_EQ(f.client->ReadNetworkState(), 1);

  ASSERT_EQ(f.device->m_written.size(), 6u);
  EXPECT_EQ(Hex(f.device->m_written.back()), "3C 14 00 14 3E");
  EXPECT_EQ(f.info.m_currentChannel, L"11");
  EXPECT_EQ(f.info.m_networkStatus, L"сетевой статус не определен");
  EXPECT_EQ(f.info.m_networkAddress, L"1234");
  EXPECT_EQ(f.info.m_parentAddress, L"000a");
  EXPECT_EQ(f.info.m_parentMac, L"00:11:22:33:44:55:66:77");
  EXPECT_EQ(f.info.m_coordinatorMac, L"");
  EXPECT_EQ(f.info.m_neighbourCount, L"");
  EXPECT_TRUE(f.info.m_blackList.empty());
  EXPECT_EQ(f.status.Last(), L"ошибка чтения: нет ответа на команду чтения MAC-адреса координатора");
}

TEST(NetworkStateReadsTest, UnsentRequestEndsTheSequenceWithoutWaiting) {
  ClientFixture f;
  AnswerAll(*f.device);
  // The first write comes up one byte short, so the sequence stops at its first step with no read
  // and no time-out wait.
  f.device->m_shortWriteBy = 1;
  const int64_t start = f.clock.NowMs();
  EXPECT_EQ(f.client->ReadNetworkState(), 1);
  EXPECT_EQ(f.device->m_written.size(), 1u);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_EQ(f.status.Texts(), (std::vector<std::wstring>{L"чтение текущего канала", L"ошибка записи в COM порт"}));
  EXPECT_EQ(f.clock.NowMs() - start, 100);  // only the pause after the step
}

TEST(NetworkStateReadsTest, DeviceErrorDuringAReadIsAFailureWithTheModemsText) {
  ClientFixture f;
  AnswerAll(*f.device);
  // The third request, for the network address, is answered by an error frame 'K', so the sequence
  // stops after three writes. The address stays empty, and the modem's text becomes both the last
  // error event and the last status text.
  f.device->AnswerOnce(0x12, Frame('K', {0x04}));
  EXPECT_EQ(f.client->ReadNetworkState(), 1);
  EXPECT_EQ(f.device->m_written.size(), 3u);
  EXPECT_EQ(f.info.m_networkAddress, L"");
  EXPECT_EQ(f.info.m_lastErrorEvent, L"ошибка сетевого статуса узла");
  EXPECT_EQ(f.status.Last(), L"ошибка сетевого статуса узла");
}
