/*
 * Drives ListenForEvents against a scripted serial device on a virtual clock, and checks which
 * bytes become event records, the texts shown for each record, and how long the listener takes to
 * stop. Each test builds a ListenerFixture, which opens a port over a StoppingDevice and wires
 * that device to the keep-listening flag. The listener then reads, hands each record to a
 * RecordingSink, and returns once the flag is cleared. Time moves only through the virtual clock,
 * so read timeouts and the waits between passes show up as exact millisecond differences. The last
 * two tests check time formatting and row texts without a port.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "protocol/event_listener.h"
#include "protocol/event_record.h"
#include "protocol/frame.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "virtual_clock.h"

namespace {

// Keeps every record with the virtual time it was reported at.
class RecordingSink : public EventSink {
 public:
  // The sink holds the clock by reference, so the clock must outlive it; ListenerFixture declares
  // the clock before the sink, so the clock exists when the sink is built.
  explicit RecordingSink(Clock& clock) : m_clock(clock) {}
  void OnEvent(const EventRecord& record) override {
    m_records.push_back(record);
    // Both vectors grow together, so m_reportedAtMs[i] is the virtual time at which m_records[i]
    // arrived.
    m_reportedAtMs.push_back(m_clock.NowMs());
  }
  std::vector<EventRecord> m_records;
  std::vector<int64_t> m_reportedAtMs;

 private:
  Clock& m_clock;
};

// A scripted device that clears the listener's flag at the first read at or after a given
// virtual time, as the monitor window's stop button would.
class StoppingDevice : public ScriptedDevice {
 public:
  StoppingDevice(VirtualClock& clock, int64_t stopAtMs) : ScriptedDevice(clock), m_clock(clock), m_stopAtMs(stopAtMs) {}
  int ReadByte(uint8_t* byte) override {
    // The flag is cleared only once, because m_stoppedAtMs stays -1 until the first clear; a null
    // m_flag keeps the device inert until the fixture wires it. With a stop time of 2000 ms and
    // one read every 340 ms, the read at 2040 ms is the first to clear the flag.
    if (m_flag && m_stoppedAtMs < 0 && m_clock.NowMs() >= m_stopAtMs) {
      *m_flag = 0;
      m_stoppedAtMs = m_clock.NowMs();
    }
    // The read still goes through after the flag is cleared, so the listener sees the cleared flag
    // only after this read returns.
    return ScriptedDevice::ReadByte(byte);
  }
  std::atomic<int32_t>* m_flag = nullptr;
  int64_t m_stoppedAtMs = -1;

 private:
  VirtualClock& m_clock;
  int64_t m_stopAtMs;
};

// A monitoring run: an open port on the stopping device, the keep-listening flag and the sink.
struct ListenerFixture {
  VirtualClock clock;
  // This pointer does not own the device: the device is moved into the port, which owns it, and
  // the pointer is valid for as long as the port is.
  StoppingDevice* device;
  std::unique_ptr<SerialPort> port;
  std::atomic<int32_t> listening{0};
  RecordingSink sink{clock};

  explicit ListenerFixture(int64_t stopAfterMs) {
    // The stop time is counted from the clock's current time, so ListenerFixture(5000) stops at
    // the first read 5000 ms or more after construction.
    auto owned = std::make_unique<StoppingDevice>(clock, clock.NowMs() + stopAfterMs);
    device = owned.get();
    port = std::make_unique<SerialPort>(L"COM1", std::move(owned), ScriptedPortPath);
    // A failed open is recorded but does not abort construction, so the test still goes on.
    EXPECT_EQ(port->Open(), 0);
    // The flag is wired only after Open returns; until then ReadByte clears nothing.
    device->m_flag = &listening;
  }
  int Listen() { return ListenForEvents(*port, listening, clock, sink); }
};

const std::wstring kTime = L"05-03-13 14.07.09.0042";  // the virtual clock's local time

}  // namespace

TEST(EventListenerTest, ReportsOneRecordPerEventFrameAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<uint8_t> line;
    std::vector<std::array<std::wstring, 2>> rows;  // the texts of columns 1 and 2
  };
  // This is a whole response frame built by the Frame helper, and the test expects it to yield no
  // record.
  const std::vector<uint8_t> serialResponse = Frame(0x4A, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  const Case cases[] = {
      {"StartEvent", {0x3C, 0x4D, 0x01, 0x10, 0x5C, 0x3E}, {{L"Start", L"перезапуск при контроле сетевой активности"}}},
      {"ErrorEvent", {0x3C, 0x4B, 0x01, 0x08, 0x42, 0x3E}, {{L"Error", L"нет ответа от координатора"}}},
      {"ChecksumNotExamined", {0x3C, 0x4B, 0x01, 0x08, 0x00, 0x3E}, {{L"Error", L"нет ответа от координатора"}}},
      {"ResponseFrame", serialResponse, {}},
      {"LengthTwo", {0x3C, 0x4D, 0x02, 0x01, 0x02, 0x00, 0x3E}, {}},
      {"SecondStartByteInPlaceOfCode", {0x3C, 0x3C, 0x4D, 0x01, 0x00, 0x00, 0x3E}, {}},
      {"StartByteInPlaceOfLength", {0x3C, 0x4D, 0x3C, 0x4D, 0x01, 0x00, 0x00, 0x3E}, {}},
      {"StartByteInPlaceOfEnd", {0x3C, 0x4D, 0x01, 0x00, 0x4C, 0x3C, 0x4D, 0x01, 0x00, 0x4C, 0x3E}, {}},
      {"DroppedAtSixthByteThenError",
       {0x3C, 0x4D, 0x01, 0x00, 0x4C, 0x41, 0x3C, 0x4B, 0x01, 0x04, 0x4E, 0x3E},
       {{L"Error", L"ошибка сетевого статуса узла"}}},
      {"UnknownStartCode", {0x3C, 0x4D, 0x01, 0x03, 0x4F, 0x3E}, {{L"Start", L"неизвестный код DEVICE START"}}},
      {"UnknownErrorCode", {0x3C, 0x4B, 0x01, 0x03, 0x49, 0x3E}, {{L"Error", L"неизвестный код DEVICE ERROR"}}},
      {"EventInsideAResponsePayload",
       Frame(0x4A, {0x3C, 0x4D, 0x01, 0x20, 0x6C, 0x3E}),
       {{L"Start", L"перезапуск при нажатии кнопки управления"}}},
      {"NoiseThenTwoEvents",
       Concat({{0x00, 0xFF, 0x3E}, Frame('M', {131}), Frame('K', {128})}),
       {{L"Start", L"перезапуск при инициализации HW - нет связи с PIM модулем"},
        {L"Error", L"кол-во узлов сети достигло макс. размера"}}},
  };
  // Each case gets a fresh fixture, so records, clock time and written bytes never carry over from
  // one case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListenerFixture f(5000);
    // The listener raises the flag itself; the bytes come after a few idle passes.
    f.device->Feed(c.line, f.clock.NowMs() + 1000);
    // The bytes are due at 1000 ms and the stop comes at 5000 ms, so each case's bytes are read
    // before the flag is cleared.
    EXPECT_EQ(f.Listen(), 0);
    // This is an ASSERT rather than an EXPECT because the loop below indexes m_records by the
    // expected row count.
    ASSERT_EQ(f.sink.m_records.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      // Records are compared in the order they reached the sink, which must match the order of the
      // expected rows.
      const EventRowTexts row = EventRowTextsOf(f.sink.m_records[i]);
      EXPECT_EQ(row.time, kTime);
      EXPECT_EQ(row.kind, c.rows[i][0]);
      EXPECT_EQ(row.description, c.rows[i][1]);
    }
    EXPECT_TRUE(f.device->m_written.empty());  // the listener sends nothing
  }
}

TEST(EventListenerTest, RecordsCarryTheKindTheCodeAndTheLocalTimeOfReception) {
  ListenerFixture f(5000);
  // The local time is set before Listen, so records received afterwards carry this time instead of
  // kTime.
  f.clock.SetLocalTime({2024, 2, 29, 9, 5, 1, 100});
  // The two frames arrive back to back, due 700 ms from now, and the records come out in the order
  // the frames were fed.
  f.device->Feed(Concat({Frame('K', {0x40}), Frame('M', {0x81})}), f.clock.NowMs() + 700);
  EXPECT_EQ(f.Listen(), 0);
  ASSERT_EQ(f.sink.m_records.size(), 2u);
  EXPECT_EQ(f.sink.m_records[0].kind, EventKind::DEVICE_ERROR);
  EXPECT_EQ(f.sink.m_records[0].code, 0x40);
  EXPECT_EQ(f.sink.m_records[1].kind, EventKind::DEVICE_START);
  EXPECT_EQ(f.sink.m_records[1].code, 0x81);
  // The millisecond value 100 is written with four digits as 0100, and the year appears only as
  // its last two digits, 24.
  EXPECT_EQ(FormatEventTime(f.sink.m_records[1].time), L"29-02-24 09.05.01.0100");
}

TEST(EventListenerTest, StopsWithinOneReadTimeoutPlus40MsOnAnIdleLine) {
  ListenerFixture f(2000);
  EXPECT_EQ(f.Listen(), 0);
  // A negative value would mean the device never cleared the flag, and the timing below would then
  // measure nothing.
  ASSERT_GE(f.device->m_stoppedAtMs, 0);
  // The read under way when the flag was cleared (300 ms) and the wait after it (40 ms).
  EXPECT_EQ(f.clock.NowMs() - f.device->m_stoppedAtMs, 340);
  // Until then it kept reading, one pass of 340 ms each: reads at 0, 340, .. 1700 and 2040 ms.
  EXPECT_EQ(f.device->m_readCount, 7);
  // The listener returns with the flag still cleared.
  EXPECT_EQ(f.listening, 0);
}

TEST(EventListenerTest, PassWithoutAReadWaits40Ms) {
  ListenerFixture f(1000);
  f.device->m_errorMasks = {0x01, 0x08, 0x02};  // three passes see a line error and make no read
  const int64_t start = f.clock.NowMs();
  // The frame is due at once, but the three error passes come before it is read.
  f.device->Feed(Frame('M', {0x00}), start);
  EXPECT_EQ(f.Listen(), 0);
  ASSERT_EQ(f.sink.m_records.size(), 1u);
  // There are three passes without a read at 40 ms each, so 3 × 40 = 120 ms go by before the frame
  // is read and reported.
  EXPECT_EQ(f.sink.m_reportedAtMs[0] - start, 120);
  EXPECT_EQ(EventRowTextsOf(f.sink.m_records[0]).description, L"общий сброс (не детализированный)");
}

TEST(EventListenerTest, ClosedPortOnlyWaits) {
  // A stop time of 0 would clear the flag at the first read, but a closed port makes no reads, so
  // CountingClock does the stopping.
  ListenerFixture f(0);
  f.port->Close();
  f.device->Feed(Frame('M', {0x00}));
  // Nothing can be read; the flag is cleared after some passes from the window's side.
  struct CountingClock : Clock {
    VirtualClock* inner;
    std::atomic<int32_t>* flag;
    int sleeps = 0;
    int64_t NowMs() override { return inner->NowMs(); }
    void SleepMs(int64_t ms) override {
      inner->SleepMs(ms);
      // The fifth wait clears the flag, so the run ends after exactly five passes.
      if (++sleeps == 5) *flag = 0;
    }
    LocalTime LocalNow() override { return inner->LocalNow(); }
  } clock;
  clock.inner = &f.clock;
  clock.flag = &f.listening;
  const int64_t start = f.clock.NowMs();
  // The counting clock is passed in place of the fixture's clock, so every wait the listener makes
  // goes through its SleepMs.
  EXPECT_EQ(ListenForEvents(*f.port, f.listening, clock, f.sink), 0);
  EXPECT_EQ(clock.sleeps, 5);
  // Five waits of 40 ms each give 5 × 40 = 200 ms of virtual time.
  EXPECT_EQ(f.clock.NowMs() - start, 200);
  EXPECT_EQ(f.device->m_readCount, 0);
  EXPECT_TRUE(f.sink.m_records.empty());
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
  // The layout is day-month-two-digit-year, then hours.minutes.seconds and milliseconds padded to
  // four digits, so 7 becomes 0007 and the year 2000 becomes 00.
  for (const auto& c : cases) EXPECT_EQ(FormatEventTime(c.time), c.text);
}

TEST(EventListenerTest, RowTextsOfARecord) {
  struct Case {
    EventRecord record;
    std::wstring time, kind, description;
  };
  const Case cases[] = {
      {{{2013, 11, 2, 8, 30, 0, 7}, EventKind::DEVICE_ERROR, 0x02},
       L"02-11-13 08.30.00.0007",
       L"Error",
       L"нет асинхронной реакции от PIM"},
      {{{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 0x01},
       kTime,
       L"Start",
       L"перезапуск при принудительном дистанционном сбросе"},
      {{{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_ERROR, 0x40}, kTime, L"Error", L"неизвестная команда"},
      {{{2013, 3, 5, 14, 7, 9, 42}, EventKind::DEVICE_START, 0x40},
       kTime,
       L"Start",
       L"перезапуск при принудительном исключении из сети"},
  };
  // The same code 0x40 gives one description under DEVICE_ERROR and another under DEVICE_START, so
  // the description depends on kind and code together.
  for (const auto& c : cases) {
    const EventRowTexts row = EventRowTextsOf(c.record);
    EXPECT_EQ(row.time, c.time);
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.description, c.description);
  }
}
