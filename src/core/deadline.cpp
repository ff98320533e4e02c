/*
 * Keeps an absolute end time on the given clock, and clamps the time left at zero so that Expired
 * and WaitOut need no check of their own.
 */
#include "core/deadline.h"

Deadline::Deadline(Clock& clock, int64_t lengthMs) : m_clock(clock), m_lengthMs(lengthMs), m_endMs(0) { Start(); }

void Deadline::Start() { m_endMs = m_clock.NowMs() + m_lengthMs; }

bool Deadline::Expired() const { return RemainingMs() == 0; }

int64_t Deadline::RemainingMs() const {
  const int64_t left = m_endMs - m_clock.NowMs();
  return left > 0 ? left : 0;
}

void Deadline::WaitOut() const { m_clock.SleepMs(RemainingMs()); }
