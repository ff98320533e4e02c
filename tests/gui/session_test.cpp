// The session on a scripted device and the virtual clock: the keep-alive period, how a stop
// request ends the loop, and an exchange that is waited for to its end.
#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "protocol/frame.h"
#include "recording_status_line.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "session/session.h"

namespace {

// A virtual clock that asks the reading worker to stop at the first sleep that reaches a time.
class StoppingClock : public VirtualClock {
 public:
  void SleepMs(int64_t ms) override {
    VirtualClock::SleepMs(ms);
    if (m_run && NowMs() >= m_stopAtMs) *m_run = 0;
  }
  std::atomic<int>* m_run = nullptr;
  int64_t m_stopAtMs = std::numeric_limits<int64_t>::max();
};

// A status line that asks the reading worker to stop when a text is written: a stop request
// that comes while an exchange is in progress.
class StoppingStatusLine : public RecordingStatusLine {
 public:
  using RecordingStatusLine::RecordingStatusLine;
  void SetText(const std::wstring& text) override {
    RecordingStatusLine::SetText(text);
    if (m_run) *m_run = 0;
  }
  std::atomic<int>* m_run = nullptr;
};

const std::vector<uint8_t> SERIAL_NUMBER_ANSWER =
    Frame(CMD_SERIAL_NUMBER | RESPONSE_BIT, {'1', '0', '0', '0', '0', '0', '0', '0', '1'});

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    auto status = std::make_unique<StoppingStatusLine>(&m_clock);
    m_status = status.get();
    m_session = std::make_unique<Session>(&m_ui, std::move(status), [] { return PortChoice{L"COM3", LineSettings{}}; });
    m_session->m_clock = &m_clock;
    m_session->m_makePort = [this](const std::wstring& name) {
      ScriptedDeviceHandle handle = MakeScriptedDevice(m_clock);
      m_device = handle.device;
      return std::make_unique<SerialPort>(name, std::move(handle.owned), ScriptedPortPath);
    };
    m_clock.m_run = &m_session->m_readerRun;
  }

  // The reading worker holds the open port, as after a successful read.
  void Hold() {
    m_session->m_readerRun = 1;
    ASSERT_EQ(m_session->OpenPort(), 0);
    m_status->Clear();
    m_start = m_clock.NowMs();
  }

  QObject m_ui;  // this thread is the UI thread
  StoppingClock m_clock;
  StoppingStatusLine* m_status = nullptr;
  ScriptedDevice* m_device = nullptr;
  std::unique_ptr<Session> m_session;
  int64_t m_start = 0;
};

// 100 sleeps of 100 ms, the exchange, 100 ms: a request every 10.1 s while the modem answers
// at once; a stop request is seen at the end of the 100 ms sleep it falls in.
TEST_F(SessionTest, KeepAliveEveryTenSecondsUntilAStop) {
  Hold();
  m_device->Answer(CMD_SERIAL_NUMBER, SERIAL_NUMBER_ANSWER);
  m_clock.m_stopAtMs = m_start + 25050;
  m_session->HoldLineWithKeepAlive();
  EXPECT_EQ(m_device->m_writtenAtMs, (std::vector<int64_t>{m_start + 10000, m_start + 20100}));
  EXPECT_EQ(Hex(m_device->m_written.at(0)), "3C 0A 00 0A 3E");
  EXPECT_EQ(m_clock.NowMs(), m_start + 25100);
  // The port stays with the reading worker, which releases it after the loop.
  EXPECT_TRUE(m_session->HasPort());
  EXPECT_FALSE(m_session->HasClient());
}

// A stop asked for while a keep-alive exchange waits on a slow modem (when its progress text
// appears): the exchange runs to its answer, and the loop ends after the pause that follows it.
TEST_F(SessionTest, StopDuringASlowExchangeWaitsForItsAnswer) {
  Hold();
  m_device->Answer(CMD_SERIAL_NUMBER, SERIAL_NUMBER_ANSWER, 1700);
  m_status->m_run = &m_session->m_readerRun;
  m_session->HoldLineWithKeepAlive();
  ASSERT_EQ(m_device->m_writtenAtMs, (std::vector<int64_t>{m_start + 10000}));
  EXPECT_EQ(m_status->DistinctTexts(), (std::vector<std::wstring>{L"ожидание ответа 99 %"}));
  EXPECT_EQ(m_status->Entries().front().atMs, m_start + 11200);
  EXPECT_EQ(m_clock.NowMs(), m_start + 11700 + 100);
}

// A stop asked for during the sleeps ends the loop before any exchange.
TEST_F(SessionTest, StopBeforeTheFirstExchangeSendsNothing) {
  Hold();
  m_clock.m_stopAtMs = m_start + 300;
  m_session->HoldLineWithKeepAlive();
  EXPECT_TRUE(m_device->m_written.empty());
  EXPECT_EQ(m_clock.NowMs(), m_start + 300);
}

}  // namespace
