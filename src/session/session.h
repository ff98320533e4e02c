#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/status_line.h"
#include "modem/modem_info.h"
#include "serial/line_settings.h"

class ModemClient;
class QObject;
class SerialPort;

// The port and line settings an operation opens, as the connection lists show them.
struct PortChoice {
  std::wstring name;
  LineSettings settings;
};

// The desktop tool's shared state and the rules by which its windows share the one serial
// line: the record of the modem, the status line, the port and the client of the running
// operation, the four worker flags, the worker threads, the keep-alive of a reading worker
// and the control states of the operation windows. Made once by the main window; every
// window works on it, none on another window's members.
//
// The worker flags are the only synchronisation between the UI thread and the workers: each
// is written by its worker (run set and idle cleared at the start, idle set as its very last
// act) and by the UI thread (run cleared to ask for a stop).
class Session {
 public:
  // `ui` is the object whose thread is the UI thread (the main window, which outlives every
  // worker); `portChoice` reads the connection lists and is called on that thread.
  Session(QObject* ui, std::unique_ptr<StatusLine> status, std::function<PortChoice()> portChoice);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Worker flags.
  std::atomic<int> m_readerRun{0};   // 1 while the reading worker may go on
  std::atomic<int> m_readerIdle{1};  // 1 when no reading worker (or table worker) runs
  std::atomic<int> m_writerRun{0};
  std::atomic<int> m_writerIdle{1};

  // Seams of the tests: the keep-alive period in 100 ms sleeps (100 = about ten seconds), the
  // clock of the workers' sleeps and of every client, and how the port of a name is made
  // (none: on the system's serial device and COM-name map).
  int m_keepAliveSleeps = 100;
  Clock* m_clock = &SystemClock();
  std::function<std::unique_ptr<SerialPort>(const std::wstring& name)> m_makePort;

  // The one record of the modem, for the whole run.
  ModemInfo& Info() { return m_info; }
  // The main window's status line; texts set on a worker thread are shown on the UI thread
  // before the worker goes on.
  StatusLine& Status() { return *m_status; }

  // Runs a window change on the UI thread and returns when it is done.
  void RunOnUi(const std::function<void()>& fn);

  // Which controls take input. Every operation window adds the switch of its operation controls once;
  // SetControlsEnabled runs them all on the UI thread, in the order they were added.
  void AddSwitchedControls(std::function<void(bool enable)> setEnabled);
  void SetControlsEnabled(bool enable);

  // Workers. A worker is marked running and busy before its thread starts, so that a stop
  // request made at any time after its button was pressed is seen and waited for; it marks
  // itself idle as its very last act, after `body` has returned.
  void StartReader(std::function<void()> body);
  void StartWriter(std::function<void()> body);
  // A worker with an idle flag of its own (cleared by the caller beforehand).
  void StartWorker(std::atomic<int>& idle, std::function<void()> body);

  // Asks both workers to stop and returns when both are idle (UI thread).
  void StopWorkers();
  // Asks the reading worker alone to stop and returns when it is idle (UI thread).
  void StopReader();
  // Waits until `idle` is 1, carrying out the workers' window changes and painting meanwhile
  // but taking no user input; looks every `pollMs` and calls `eachPoll` after each look.
  void WaitUntilIdle(const std::atomic<int>& idle, int pollMs = IDLE_POLL_MS,
                     const std::function<void()>& eachPoll = {});

  // The body of a reading worker: the port opened, `readAndShow` run with a client, the
  // controls enabled, and after a success the line held with keep-alive until a stop
  // request; then the port released. Without a port only the controls come back.
  void ReadThenHold(const std::function<int(ModemClient&)>& readAndShow);
  // The keep-alive loop: one KeepAlive exchange about every ten seconds on the held port,
  // each with a fresh client, until m_readerRun is no longer 1 or the port's device has gone
  // (both looked at after every 100 ms sleep and after each exchange).
  void HoldLineWithKeepAlive();

  // The port of the running operation. OpenPort makes it from the connection choice, opens it
  // and writes its success or failure text; 0 or 1 (on failure there is no port).
  int OpenPort();
  // Closes the port if it is open (restoring the line settings found at opening) and destroys it.
  // True when the port's device had gone (unplugged) by then; the caller tells the user.
  bool ReleasePort();
  // Closes the port if it is open, without waiting for anybody: the program is about to end.
  void ClosePortForExit();
  bool HasPort() const { return m_port != nullptr; }

  // The client of the running command sequence, guarded by a lock of its own: made and deleted
  // by SessionClient, looked at by StopListening from another thread.
  bool HasClient();
  // Ends the listener of the current client, if there is one.
  void StopListening();

  // Poll period of the UI thread waiting for an idle worker, ms.
  static constexpr int IDLE_POLL_MS = 330;

 private:
  friend class SessionClient;

  QObject* m_ui;
  std::function<PortChoice()> m_portChoice;
  ModemInfo m_info;
  std::unique_ptr<StatusLine> m_status;
  std::unique_ptr<SerialPort> m_port;
  std::vector<std::function<void(bool)>> m_switchedControls;
  std::mutex m_clientLock;  // guards m_client
  std::unique_ptr<ModemClient> m_client;
};
