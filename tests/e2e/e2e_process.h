#pragma once
#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Programs of the end-to-end tests, started with argument vectors (never a shell).

struct ProgramResult {
  int exitCode = -1;  // -1 when it had to be killed
  std::string out;
  std::string err;
};

// Runs a program to its end (killing it after `timeoutMs`, a bound for a program that hangs:
// on a loaded machine one sanitized veskctl run takes 20 s), with `environment` entries
// ("NAME=value") added to the test's own environment. With `stdoutPath` its stdout goes to
// that file (opened for writing) instead of `out`.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, int timeoutMs = 120000,
                         const std::string& stdoutPath = {});

// A program running while a test acts on it (sends it a signal), started like RunProgram.
// Destruction kills one that is still running.
class RunningProgram {
 public:
  RunningProgram(const std::string& path, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& stdoutPath = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Collects its output until its stderr has the line `line`; false when it ended first or
  // `boundMs` passed (a bound for a program that hangs).
  bool WaitForErrLine(const std::string& line, int boundMs = 60000);
  void Signal(int signal);
  // Collects the rest of its output and waits for its end, killing it after `boundMs`.
  ProgramResult Finish(int boundMs);
  // Milliseconds from the last Signal to its end, as Finish saw them.
  int64_t MsFromSignalToEnd() const { return m_msFromSignal; }
  // What the last Signal found, for a failure message: whether the signal could be sent, the
  // program's signal masks and state as the system showed them just after, and its stderr so far.
  const std::string& SignalReport() const { return m_signalReport; }

 private:
  // Reads what is there within `waitMs`; false once both streams have ended.
  bool Collect(int waitMs);

  pid_t m_pid = -1;
  int m_fds[2] = {-1, -1};
  ProgramResult m_result;
  int64_t m_signalledAtMs = -1;
  int64_t m_msFromSignal = -1;
  std::string m_signalReport;
};

// A temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// A running vesksim with XDG_CONFIG_HOME = `configHome`; its stderr goes to a log file.
// Construction waits for its "COM<N> <device>" line; destruction ends it with SIGTERM (by
// its pid) and waits for it.
class SimProcess {
 public:
  SimProcess(const std::string& configHome, const std::vector<std::string>& args);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Started() const { return !m_device.empty(); }
  const std::string& ComName() const { return m_comName; }  // COM1
  const std::string& Device() const { return m_device; }    // /dev/pts/5
  std::string Log() const;                                  // what it wrote on stderr so far
  // Ends it with `signal` and returns its exit status (-1 when the signal killed it).
  int Stop(int signal = SIGTERM);

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  std::string m_logPath;
  std::string m_comName;
  std::string m_device;
};
