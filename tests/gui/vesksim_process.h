#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// vesksim run as a child process for one test: started by argv (no shell), with the test's
// $XDG_CONFIG_HOME, so that it links comN in that home's COM-name map; stopped by its pid.
class VesksimProcess {
 public:
  VesksimProcess() = default;
  ~VesksimProcess() { Stop(); }
  VesksimProcess(const VesksimProcess&) = delete;
  VesksimProcess& operator=(const VesksimProcess&) = delete;

  // Starts `vesksim --com N --state STATE extra...` and waits (at most 5 s) for its line
  // "COM<N> <device>". False with the reason in Error() when it does not come.
  bool Start(int comNumber, const std::string& statePath, const std::vector<std::string>& extra = {});
  // SIGTERM to the child, then waits for it.
  void Stop();
  // A signal to the running child (SIGUSR1 starts a burst of events, SIGHUP restarts it).
  void Signal(int signal);

  // What vesksim wrote on stderr so far (with --verbose: every request "< 3C ..." and answer).
  const std::string& Log();
  // Requests received so far whose frame starts with these bytes, e.g. "3C 0A".
  int CountRequests(const std::string& frameStart);

  bool Running() const { return m_pid > 0; }
  const std::string& Device() const { return m_device; }
  const std::string& Error() const { return m_error; }

 private:
  pid_t m_pid = -1;
  int m_stdout = -1;
  int m_stderr = -1;
  std::string m_log;
  std::string m_device;
  std::string m_error;
};

// Path of the vesksim program the tests use; empty when it was not built.
std::string VesksimPath();
