#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

// A real ser2net in front of one device (a virtual modem's pseudo-terminal), on two free
// loopback ports: a Telnet accepter with the COM-PORT-OPTION (rfc2217://) and a raw TCP one
// (tcp://). Its YAML configuration, pid file and output are in `folder`. Construction waits
// until both ports accept; destruction ends it by its pid. It stands alone (no other test
// helper), so that the GUI tests use it as well.
class Ser2netProcess {
 public:
  Ser2netProcess(const std::string& folder, const std::string& device);
  ~Ser2netProcess();
  Ser2netProcess(const Ser2netProcess&) = delete;
  Ser2netProcess& operator=(const Ser2netProcess&) = delete;

  bool Started() const { return m_started; }
  std::string Rfc2217Name() const { return "rfc2217://127.0.0.1:" + std::to_string(m_rfc2217Port); }
  std::string TcpName() const { return "tcp://127.0.0.1:" + std::to_string(m_tcpPort); }
  // Kills it at once (SIGKILL): its connections end as a server that crashes ends them.
  void Kill();
  // Waits until it holds the device open no more (it closes the device a moment after its
  // client has gone, and a session that starts in that moment is refused); false after `boundMs`.
  bool WaitUntilTheDeviceIsClosed(int boundMs) const;
  // What went wrong at the start, for a failure message.
  const std::string& Report() const { return m_report; }

 private:
  // Waits for its end, killing it once `boundMs` have passed.
  void Reap(int boundMs);

  // True while one of its descriptors is the device.
  bool HoldsTheDevice() const;

  pid_t m_pid = -1;
  std::string m_device;
  std::string m_logPath;
  uint16_t m_rfc2217Port = 0;
  uint16_t m_tcpPort = 0;
  bool m_started = false;
  std::string m_report;
};

// A loopback TCP port nothing listens on at the moment of the call.
uint16_t FreeLoopbackPort();
