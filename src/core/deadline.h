#pragma once
#include <cstdint>

#include "core/clock.h"

// A time limit on a clock, counted from its start: the read bound of one byte, the write
// bound of one frame, a response time-out.
class Deadline {
 public:
  // Starts now; ends `lengthMs` later.
  Deadline(Clock& clock, int64_t lengthMs);

  // Starts again now, with the same length.
  void Start();
  bool Expired() const;
  // Milliseconds left; 0 once it has expired.
  int64_t RemainingMs() const;
  // Sleeps on the clock until the end; returns at once when it has expired.
  void WaitOut() const;

 private:
  Clock& m_clock;
  int64_t m_lengthMs;
  int64_t m_endMs;
};
