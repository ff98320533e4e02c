#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modem/modem_client.h"
#include "protocol/event_listener.h"
#include "protocol/frame.h"
#include "recording_status_line.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "virtual_clock.h"

namespace {

// The monitor's list: rows of three columns, with the virtual time each row was inserted.
class RecordingEventList : public EventList {
 public:
  explicit RecordingEventList(Clock& clock) : m_clock(clock) {}
  using Row = std::array<std::wstring, 3>;

  int Count() override { return static_cast<int>(m_rows.size()); }
  int InsertItem(int index, const std::wstring& text) override {
    m_askedIndexes.push_back(index);
    // A sorted list may put the item elsewhere; `m_insertAt` plays that part.
    const int used = m_insertAt >= 0 ? m_insertAt : index;
    m_rows.insert(m_rows.begin() + used, Row{text, L"", L""});
    m_insertedAtMs.push_back(m_clock.NowMs());
    return used;
  }
  void SetItemText(int index, int column, const std::wstring& text) override {
    m_rows.at(index).at(column) = text;
  }
  void ScrollOneLine() override { ++m_scrolls; }

  std::vector<Row> m_rows;
  std::vector<int> m_askedIndexes;
  std::vector<int64_t> m_insertedAtMs;
  int m_scrolls = 0;
  int m_insertAt = -1;

 private:
  Clock& m_clock;
};

// A scripted device that clears the listener's flag at the first read at or after a given
// virtual time, as the monitor window's stop button would.
class StoppingDevice : public ScriptedDevice {
 public:
  StoppingDevice(VirtualClock& clock, int64_t stopAtMs) : ScriptedDevice(clock), m_clock(clock), m_stopAtMs(stopAtMs) {}
  int ReadByte(uint8_t* byte) override {
    if (m_flag && m_stoppedAtMs < 0 && m_clock.NowMs() >= m_stopAtMs) {
      *m_flag = 0;
      m_stoppedAtMs = m_clock.NowMs();
    }
    return ScriptedDevice::ReadByte(byte);
  }
  std::atomic<int32_t>* m_flag = nullptr;
  int64_t m_stoppedAtMs = -1;

 private:
  VirtualClock& m_clock;
  int64_t m_stopAtMs;
};

// A monitoring run: an open port on the stopping device, a client and the list.
struct ListenerFixture {
  VirtualClock clock;
  StoppingDevice* device;
  std::unique_ptr<SerialPort> port;
  ModemInfo info;
  RecordingStatusLine status{&clock};
  std::unique_ptr<ModemClient> client;
  RecordingEventList list{clock};

  explicit ListenerFixture(int64_t stopAfterMs) {
    auto owned = std::make_unique<StoppingDevice>(clock, clock.NowMs() + stopAfterMs);
    device = owned.get();
    port = std::make_unique<SerialPort>(L"COM1", std::move(owned));
    port->Open();
    client = std::make_unique<ModemClient>(port.get(), &info, &status, &clock);
    device->m_flag = &client->m_listening;
  }
};

const std::wstring kTime = L"05-03-13 14.07.09.0042";  // the virtual clock's local time

}  // namespace

TEST(EventListenerTest, AppendsOneRowPerEventFrameAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<uint8_t> line;
    std::vector<std::array<std::wstring, 2>> rows;  // columns 1 and 2
  };
  const std::vector<uint8_t> serialResponse = Frame(0x4A, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  const Case cases[] = {
      {"StartEvent", {0x3C, 0x4D, 0x01, 0x10, 0x5C, 0x3E}, {{L"Start", L"перезапуск при контроле сетевой активности"}}},
      {"ErrorEvent", {0x3C, 0x4B, 0x01, 0x08, 0x42, 0x3E}, {{L"Error", L"нет ответа от координатора"}}},
      {"ChecksumNotExamined", {0x3C, 0x4B, 0x01, 0x08, 0x00, 0x3E}, {{L"Error", L"нет ответа от координатора"}}},
      {"ResponseFrame", serialResponse, {}},
      {"LengthTwo", {0x3C, 0x4D, 0x02, 0x01, 0x02, 0x00, 0x3E}, {}},
      {"SecondStartByteInPlaceOfCode", {0x3C, 0x3C, 0x4D, 0x01, 0x00, 0x00, 0x3E}, {}},
      {"DroppedAtSixthByteThenError",
       {0x3C, 0x4D, 0x01, 0x00, 0x4C, 0x41, 0x3C, 0x4B, 0x01, 0x04, 0x4E, 0x3E},
       {{L"Error", L"ошибка сетевого статуса узла"}}},
      {"UnknownStartCode", {0x3C, 0x4D, 0x01, 0x03, 0x4F, 0x3E}, {{L"Start", L"неизвестный код DEVICE START"}}},
      {"UnknownErrorCode", {0x3C, 0x4B, 0x01, 0x03, 0x49, 0x3E}, {{L"Error", L"неизвестный код DEVICE ERROR"}}},
      {"EventInsideAResponsePayload", Frame(0x4A, {0x3C, 0x4D, 0x01, 0x20, 0x6C, 0x3E}),
       {{L"Start", L"перезапуск при нажатии кнопки управления"}}},
      {"NoiseThenTwoEvents", Concat({{0x00, 0xFF, 0x3E}, Frame('M', {131}), Frame('K', {128})}),
       {{L"Start", L"перезапуск при инициализации HW - нет связи с PIM модулем"},
        {L"Error", L"кол-во узлов сети достигло макс. размера"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerFixture f(5000);
    // The listener raises the flag itself; the bytes come after a few idle passes.
    f.device->Feed(c.line, f.clock.NowMs() + 1000);
    EXPECT_EQ(ListenForEvents(*f.client, f.list), 0);
    ASSERT_EQ(f.list.m_rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(f.list.m_rows[i][0], kTime);
      EXPECT_EQ(f.list.m_rows[i][1], c.rows[i][0]);
      EXPECT_EQ(f.list.m_rows[i][2], c.rows[i][1]);
    }
    EXPECT_EQ(f.list.m_scrolls, static_cast<int>(c.rows.size()));
    EXPECT_TRUE(f.device->m_written.empty());  // the listener sends nothing
    EXPECT_TRUE(f.status.Entries().empty());   // nor reports anything
  }
}

TEST(EventListenerTest, StopsWithinOneReadTimeoutPlus40MsOnAnIdleLine) {
  ListenerFixture f(2000);
  EXPECT_EQ(ListenForEvents(*f.client, f.list), 0);
  ASSERT_GE(f.device->m_stoppedAtMs, 0);
  // The read under way when the flag was cleared (300 ms) and the wait after it (40 ms).
  EXPECT_EQ(f.clock.NowMs() - f.device->m_stoppedAtMs, 340);
  // Until then it kept reading, one pass of 340 ms each: reads at 0, 340, .. 1700 and 2040 ms.
  EXPECT_EQ(f.device->m_readCount, 7);
  EXPECT_EQ(f.client->m_listening, 0);
}

TEST(EventListenerTest, PassWithoutAReadWaits40Ms) {
  ListenerFixture f(1000);
  f.device->m_errorMasks = {0x01, 0x08, 0x02};  // three passes see a line error and make no read
  const int64_t start = f.clock.NowMs();
  f.device->Feed(Frame('M', {0x00}), start);
  EXPECT_EQ(ListenForEvents(*f.client, f.list), 0);
  ASSERT_EQ(f.list.m_rows.size(), 1u);
  EXPECT_EQ(f.list.m_insertedAtMs[0] - start, 120);
  EXPECT_EQ(f.list.m_rows[0][2], L"общий сброс (не детализированный)");
}

TEST(EventListenerTest, ClosedPortOnlyWaits) {
  ListenerFixture f(0);
  f.port->Close();
  f.device->Feed(Frame('M', {0x00}));
  // Nothing can be read; the flag is cleared after some passes from the list's side.
  struct CountingClock : Clock {
    VirtualClock* inner;
    std::atomic<int32_t>* flag;
    int sleeps = 0;
    int64_t NowMs() override { return inner->NowMs(); }
    void SleepMs(int64_t ms) override {
      inner->SleepMs(ms);
      if (++sleeps == 5) *flag = 0;
    }
    LocalTime LocalNow() override { return inner->LocalNow(); }
  } clock;
  clock.inner = &f.clock;
  clock.flag = &f.client->m_listening;
  f.client->m_clock = &clock;
  const int64_t start = f.clock.NowMs();
  EXPECT_EQ(ListenForEvents(*f.client, f.list), 0);
  EXPECT_EQ(clock.sleeps, 5);
  EXPECT_EQ(f.clock.NowMs() - start, 200);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_TRUE(f.list.m_rows.empty());
}

TEST(EventListenerTest, FormatsTheLocalTimeOfReception) {
  struct Case {
    LocalTime time;
    std::wstring text;
  };
  const Case cases[] = {
      {{2013, 3, 5, 14, 7, 9, 42}, L"05-03-13 14.07.09.0042"},
      {{2013, 3, 5, 14, 7, 9, 7}, L"05-03-13 14.07.09.0007"},
      {{2009, 12, 31, 23, 59, 59, 999}, L"31-12-09 23.59.59.0999"},
      {{2000, 1, 1, 0, 0, 0, 0}, L"01-01-00 00.00.00.0000"},
      {{2024, 2, 29, 9, 5, 1, 100}, L"29-02-24 09.05.01.0100"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatEventTime(c.time), c.text);
}

TEST(EventListenerTest, AppendEventRowWritesIntoTheRowTheInsertionReturned) {
  VirtualClock clock;
  clock.SetLocalTime({2013, 11, 2, 8, 30, 0, 7});
  RecordingEventList list(clock);
  list.m_rows.push_back({L"old", L"Start", L"old text"});
  list.m_insertAt = 0;  // the list puts new items first
  AppendEventRow(0x02, 'K', list, clock);
  ASSERT_EQ(list.m_askedIndexes, std::vector<int>{1});  // asked for the end of the list
  ASSERT_EQ(list.m_rows.size(), 2u);
  EXPECT_EQ(list.m_rows[0], (RecordingEventList::Row{L"02-11-13 08.30.00.0007", L"Error", L"нет асинхронной реакции от PIM"}));
  EXPECT_EQ(list.m_rows[1], (RecordingEventList::Row{L"old", L"Start", L"old text"}));
  EXPECT_EQ(list.m_scrolls, 1);
}

TEST(EventListenerTest, AppendEventRowAddsAtTheEndAndScrollsOneLinePerRow) {
  VirtualClock clock;
  RecordingEventList list(clock);
  AppendEventRow(0x01, 'M', list, clock);
  AppendEventRow(0x40, 'K', list, clock);
  AppendEventRow(0x40, 'M', list, clock);
  EXPECT_EQ(list.m_askedIndexes, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(list.m_rows.size(), 3u);
  EXPECT_EQ(list.m_rows[0], (RecordingEventList::Row{kTime, L"Start", L"перезапуск при принудительном дистанционном сбросе"}));
  EXPECT_EQ(list.m_rows[1], (RecordingEventList::Row{kTime, L"Error", L"неизвестная команда"}));
  EXPECT_EQ(list.m_rows[2], (RecordingEventList::Row{kTime, L"Start", L"перезапуск при принудительном исключении из сети"}));
  EXPECT_EQ(list.m_scrolls, 3);
}
