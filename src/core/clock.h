#pragma once
#include <cstdint>

// Local calendar time with milliseconds, as the event rows show it.
struct LocalTime {
  int year = 0;   // full year, e.g. 2013
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Time source of the protocol code. Production uses the steady clock and real sleeps;
// tests use a virtual clock so that 2 s, 100 s and 190 s waits run in microseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale (1000 ticks per second).
  virtual int64_t NowMs() = 0;
  virtual void SleepMs(int64_t ms) = 0;
  virtual LocalTime LocalNow() = 0;
};

// The steady clock of the machine; shared, stateless.
Clock& SystemClock();
