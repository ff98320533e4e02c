#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// vesksim running as a child process on a pseudo-terminal, linked as COM<n> in the COM-name
// map of the current $XDG_CONFIG_HOME. Its log of requests and answers (--verbose) goes to a
// file that tests read to see what the tool sent. Stopped (SIGTERM to its own id) on
// destruction.
class SimModemProcess {
 public:
  // Starts vesksim and waits until it reports its device; `Started()` tells whether it did.
  SimModemProcess(int comNumber, const std::string& folder, const std::vector<std::string>& options);
  ~SimModemProcess();
  SimModemProcess(const SimModemProcess&) = delete;
  SimModemProcess& operator=(const SimModemProcess&) = delete;

  bool Started() const { return !m_device.empty(); }
  std::string ComName() const { return "COM" + std::to_string(m_comNumber); }
  const std::string& Device() const { return m_device; }
  // The frames the modem received so far, as hex lines ("3C 8C 12 ..."), oldest first.
  std::vector<std::string> ReceivedFrames() const;

 private:
  int m_comNumber;
  std::string m_logPath;
  std::string m_device;
  pid_t m_pid = -1;
};
