/*
 * Retries a lock attempt for as long as a busy lock's store file keeps changing. LockPatience
 * restarts its stillness timer on each new stamp, and TakeLockPatiently sleeps between tries until
 * the lock is taken, the attempt fails or patience runs out.
 */
#include "settings/lock_patience.h"

LockPatience::LockPatience(int64_t nowMs, const Stamp& stamp)
    : m_startMs(nowMs), m_lastChangeMs(nowMs), m_stamp(stamp) {}

bool LockPatience::KeepWaiting(int64_t nowMs, const Stamp& stamp) {
  if (!(stamp == m_stamp)) {
    m_stamp = stamp;
    m_lastChangeMs = nowMs;
  }
  // Example: after a change at 1000 ms, a call at 2999 waits on and a call at 3000 stops.
  return nowMs - m_lastChangeMs < STILL_MS && nowMs - m_startMs < LONGEST_MS;
}

bool TakeLockPatiently(Clock& clock, const std::function<LockAttempt()>& attempt,
                       const std::function<LockPatience::Stamp()>& stampOfStore) {
  LockPatience patience(clock.NowMs(), stampOfStore());
  for (;;) {
    const LockAttempt result = attempt();
    if (result != LockAttempt::BUSY) return result == LockAttempt::TAKEN;
    if (!patience.KeepWaiting(clock.NowMs(), stampOfStore())) return false;
    clock.SleepMs(LOCK_RETRY_MS);
  }
}
