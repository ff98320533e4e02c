// The session on a scripted device and the virtual clock: the keep-alive period, how a stop
// request ends the loop, an exchange that is waited for to its end, and the port's device
// going away while the line is held or leased.
#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "kept_scripted_device.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "protocol/frame.h"
#include "recording_status_line.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "session/port_lease.h"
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
    m_session->m_makePort = [this](const std::wstring& name) { return KeptScriptedDevice::MakePort(name, *m_device); };
    m_session->AddSwitchedControls([this](bool enable) { m_switches.push_back(enable); });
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
  ScriptedDevice m_kept{m_clock};
  ScriptedDevice* m_device = &m_kept;  // every port of the session is on it
  std::vector<bool> m_switches;        // the control states set, in order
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

const std::wstring PORT_OPENED = L"Порт COM3 открыт";

// After a read the line is held; the device goes 5 s after the second keep-alive. The loss is
// seen at the end of the 100 ms sleep it falls in: no third request, the port released, and
// the status line says so last. The controls came back after the read and stay enabled.
TEST_F(SessionTest, HoldEndsWithinASleepOfTheDeviceGoing) {
  m_device->Answer(CMD_SERIAL_NUMBER, SERIAL_NUMBER_ANSWER);
  const int64_t start = m_clock.NowMs();
  m_device->m_goneAtMs = start + 25050;
  m_session->m_readerRun = 1;
  m_session->ReadThenHold([](ModemClient& client) { return client.KeepAlive(); });
  EXPECT_EQ(m_device->m_writtenAtMs, (std::vector<int64_t>{start, start + 10000, start + 20100}));
  EXPECT_EQ(m_clock.NowMs(), start + 25100);
  EXPECT_FALSE(m_session->HasPort());
  EXPECT_FALSE(m_session->HasClient());
  EXPECT_EQ(m_device->m_closeCount, 1);
  EXPECT_EQ(m_status->Texts(), (std::vector<std::wstring>{PORT_OPENED, operation_texts::DEVICE_GONE}));
  EXPECT_EQ(m_switches, (std::vector<bool>{true}));
  EXPECT_EQ(m_session->m_readerRun, 1);  // ended by the loss, not by a stop request
}

// The device goes while a keep-alive waits for its answer: the wait ends then, and so does the
// hold, without the pause after the exchange.
TEST_F(SessionTest, HoldEndsWhenTheDeviceGoesDuringAnExchange) {
  m_device->Answer(CMD_SERIAL_NUMBER, SERIAL_NUMBER_ANSWER);
  m_device->Answer(CMD_SERIAL_NUMBER, {});  // the keep-alives get no answer
  const int64_t start = m_clock.NowMs();
  m_device->m_goneAtMs = start + 10500;
  m_session->m_readerRun = 1;
  m_session->ReadThenHold([](ModemClient& client) { return client.KeepAlive(); });
  EXPECT_EQ(m_device->m_writtenAtMs, (std::vector<int64_t>{start, start + 10000}));
  EXPECT_EQ(m_clock.NowMs(), start + 10500);
  EXPECT_FALSE(m_session->HasPort());
  EXPECT_EQ(m_status->Texts(), (std::vector<std::wstring>{PORT_OPENED, operation_texts::DEVICE_GONE}));
}

// Any operation on a leased port: after its own texts, the status line tells that the device
// went, and only then.
TEST_F(SessionTest, ALeasedPortTellsLastThatItsDeviceWent) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    m_status->Clear();
    m_device->m_goneAtMs.reset();
    {
      PortLease lease(*m_session);
      ASSERT_TRUE(lease.Held());
      m_status->SetText(L"ошибка чтения: нет ответа");
      if (gone) m_device->GoNow();
    }
    EXPECT_FALSE(m_session->HasPort());
    std::vector<std::wstring> texts{PORT_OPENED, L"ошибка чтения: нет ответа"};
    if (gone) texts.push_back(operation_texts::DEVICE_GONE);
    EXPECT_EQ(m_status->Texts(), texts);
  }
  EXPECT_EQ(m_device->m_closeCount, 2);
}

}  // namespace
