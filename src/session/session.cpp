// The session: the shared state of the desktop tool and the rules by which its windows share
// the serial line.
#include "session/session.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

#include "modem/modem_client.h"
#include "modem/port_opening.h"
#include "serial/serial_port.h"
#include "session/port_lease.h"
#include "ui/run_on_ui.h"

namespace {

// Sleep step of the keep-alive loop, and the pause after each keep-alive exchange, ms.
constexpr int KEEP_ALIVE_STEP_MS = 100;

}  // namespace

Session::Session(QObject* ui, std::unique_ptr<StatusLine> status, std::function<PortChoice()> portChoice)
    : m_ui(ui), m_portChoice(std::move(portChoice)), m_status(std::move(status)) {}

Session::~Session() = default;

void Session::RunOnUi(const std::function<void()>& fn) { ::RunOnUi(m_ui, fn); }

void Session::AddSwitchedControls(std::function<void(bool enable)> setEnabled) {
  m_switchedControls.push_back(std::move(setEnabled));
}

void Session::SetControlsEnabled(bool enable) {
  RunOnUi([this, enable] {
    for (const auto& setEnabled : m_switchedControls) setEnabled(enable);
  });
}

void Session::StartReader(std::function<void()> body) {
  m_readerRun = 1;
  m_readerIdle = 0;
  StartWorker(m_readerIdle, std::move(body));
}

void Session::StartWriter(std::function<void()> body) {
  m_writerRun = 1;
  m_writerIdle = 0;
  StartWorker(m_writerIdle, std::move(body));
}

// Once the idle flag is 1 the UI thread may destroy what the worker worked on: the body and
// everything it holds are gone before.
void Session::StartWorker(std::atomic<int>& idle, std::function<void()> body) {
  std::thread(
      [&idle](std::function<void()> work) {
        work();
        work = nullptr;
        idle = 1;
      },
      std::move(body))
      .detach();
}

void Session::StopWorkers() {
  StopReader();
  m_writerRun = 0;
  WaitUntilIdle(m_writerIdle);
}

void Session::StopReader() {
  m_readerRun = 0;
  WaitUntilIdle(m_readerIdle);
}

void Session::WaitUntilIdle(const std::atomic<int>& idle, int pollMs, const std::function<void()>& eachPoll) {
  while (idle != 1) {
    QEventLoop poll;
    QTimer::singleShot(pollMs, &poll, &QEventLoop::quit);
    poll.exec(QEventLoop::ExcludeUserInputEvents);
    if (eachPoll) eachPoll();
  }
}

void Session::ReadThenHold(const std::function<int(ModemClient&)>& readAndShow) {
  PortLease lease(*this);
  if (!lease.Held()) {
    SetControlsEnabled(true);
    return;
  }
  int result = 1;
  {
    SessionClient client(*this);
    result = readAndShow(*client);
  }
  SetControlsEnabled(true);
  if (result == 0 && m_readerRun == 1) HoldLineWithKeepAlive();
}

void Session::HoldLineWithKeepAlive() {
  // The device's loss is looked at without reading, so it is seen within one sleep step
  // rather than at the next exchange.
  const auto held = [this] { return m_readerRun == 1 && !m_port->DeviceGone(); };
  for (;;) {
    for (int i = 0; i < m_keepAliveSleeps; ++i) {
      m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
      if (!held()) return;
    }
    {
      SessionClient client(*this);
      static_cast<void>(client->KeepAlive());  // a failed exchange only shows its wait's texts
      if (m_port->DeviceGone()) return;
      m_clock->SleepMs(KEEP_ALIVE_STEP_MS);
    }
    if (!held()) return;
  }
}

int Session::OpenPort() {
  PortChoice choice;
  RunOnUi([&] { choice = m_portChoice(); });
  m_port = m_makePort ? m_makePort(choice.name) : std::make_unique<SerialPort>(choice.name);
  if (OpenForOperation(*m_port, choice.name, choice.settings, *m_status) == 0) return 0;
  m_port.reset();
  return 1;
}

bool Session::ReleasePort() {
  if (!m_port) return false;
  if (m_port->IsOpen()) m_port->Close();
  // Closing keeps what the device told before it went.
  const bool gone = m_port->DeviceGone();
  m_port.reset();
  return gone;
}

void Session::ClosePortForExit() {
  if (m_port && m_port->IsOpen()) m_port->Close();
}

bool Session::HasClient() {
  std::lock_guard<std::mutex> lock(m_clientLock);
  return m_client != nullptr;
}

void Session::StopListening() {
  std::lock_guard<std::mutex> lock(m_clientLock);
  if (m_client) m_client->StopListening();
}
