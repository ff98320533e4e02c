#pragma once
#include <atomic>

// A request to stop, set from anywhere (a signal handler included: it is one atomic store)
// and looked at by whatever can end early: every response wait and the event listener at
// their next read, a probe before its next try, ports not yet started.
class StopRequest {
 public:
  // `cause` says why, for the one who asked (veskctl: the signal's number); the first request
  // keeps its cause. A cause of 0 counts as 1.
  void Request(int cause = 1) {
    int none = 0;
    m_cause.compare_exchange_strong(none, cause != 0 ? cause : 1);
  }
  bool Requested() const { return m_cause.load() != 0; }
  int Cause() const { return m_cause.load(); }

 private:
  std::atomic<int> m_cause{0};
};
