#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "e2e_process.h"

// A real ser2net in front of one device (a virtual modem's pseudo-terminal), on two free
// loopback ports: a Telnet accepter with the COM-PORT-OPTION (rfc2217://) and a raw TCP one
// (tcp://). Its YAML configuration and pid file are in `folder`. Construction waits until both
// ports accept; destruction ends it by its pid.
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
  // What went wrong at the start, for a failure message.
  const std::string& Report() const { return m_report; }

 private:
  std::unique_ptr<RunningProgram> m_program;
  uint16_t m_rfc2217Port = 0;
  uint16_t m_tcpPort = 0;
  bool m_started = false;
  std::string m_report;
};

// A loopback TCP port nothing listens on at the moment of the call.
uint16_t FreeLoopbackPort();
