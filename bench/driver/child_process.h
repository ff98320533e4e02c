#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// A program the benchmark runs: started by argv (no shell), its stdout and stderr collected
// through pipes while it runs, its start and end taken on the monotonic clock.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False with the reason in Error() when it cannot be started.
  bool Start(const std::vector<std::string>& argv);
  // Reads what the child wrote, waiting at most `timeoutMs` for something to arrive; notes the
  // child's end once both pipes are closed. False when the child has ended.
  bool Pump(int timeoutMs);
  // Pumps until `condition` holds, the child ends or `timeoutMs` passes; true if it holds.
  template <typename Condition>
  bool PumpUntil(Condition condition, int timeoutMs) {
    const auto deadline = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now()).count();
      if (left <= 0 || !Pump(static_cast<int>(std::min<long long>(left, 100)))) return condition();
    }
    return true;
  }
  // Waits for the end (at most `timeoutMs`); false on time-out.
  bool Wait(int timeoutMs);
  void Signal(int signal);
  // SIGTERM, then waits; SIGKILL when it does not end within two seconds.
  void Stop();

  bool Ended() const { return m_ended; }
  int ExitCode() const { return m_exitCode; }
  pid_t Pid() const { return m_pid; }
  BenchClock::time_point Started() const { return m_started; }
  BenchClock::time_point EndedAt() const { return m_endedAt; }
  double Seconds() const { return std::chrono::duration<double>(m_endedAt - m_started).count(); }
  // CPU time (user and system) the child used, known once it has ended.
  double CpuSeconds() const { return m_cpuSeconds; }
  const std::string& Out() const { return m_out; }
  const std::string& Err() const { return m_err; }
  // Complete lines of stdout so far.
  size_t OutLines() const { return m_outLines; }
  // When stdout last grew by a complete line.
  BenchClock::time_point LastOutLine() const { return m_lastOutLine; }
  const std::string& Error() const { return m_error; }

 private:
  void Reap(bool block);

  pid_t m_pid = -1;
  int m_outFd = -1;
  int m_errFd = -1;
  bool m_ended = false;
  int m_exitCode = -1;
  double m_cpuSeconds = 0;
  BenchClock::time_point m_started{};
  BenchClock::time_point m_endedAt{};
  BenchClock::time_point m_lastOutLine{};
  std::string m_out;
  std::string m_err;
  size_t m_outLines = 0;
  std::string m_error;
};

// Microseconds on the monotonic clock, the scale the GUI harness reports its times in.
int64_t MonotonicUs(BenchClock::time_point t);
