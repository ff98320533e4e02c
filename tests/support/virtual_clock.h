#pragma once
#include <cstdint>

#include "core/clock.h"

// A clock that moves only when told: by sleeps, and by the scripted device's reads.
class VirtualClock : public Clock {
 public:
  int64_t NowMs() override { return m_now; }
  void SleepMs(int64_t ms) override {
    if (ms > 0) m_now += ms;
  }
  LocalTime LocalNow() override { return m_local; }

  void Advance(int64_t ms) { m_now += ms; }
  void SetLocalTime(const LocalTime& t) { m_local = t; }

 private:
  int64_t m_now = 1000000;  // an arbitrary origin far from 0
  LocalTime m_local{2013, 3, 5, 14, 7, 9, 42};
};
