#pragma once
#include <atomic>

// A request to stop, set from anywhere (a signal handler included: it is one atomic store)
// and looked at by the runs that can stop early: a monitor ends at its next read, ports not
// yet started are not started.
class StopRequest {
 public:
  void Request() { m_requested.store(true); }
  bool Requested() const { return m_requested.load(); }

 private:
  std::atomic<bool> m_requested{false};
};
