#pragma once
#include <cstdint>
#include <functional>

#include "core/clock.h"

// How long a writer of the .reg store waits for its lock. Writers take the lock by trying
// again every few milliseconds, so one that edits the store many times in a row can take it
// back each time before a waiting one looks again. A writer ahead that goes on changing the
// file is making progress: the wait goes on while the file changes, and ends once it has
// stayed the same for `STILL_MS` (a holder that is stuck) or after `LONGEST_MS` in all.
class LockPatience {
 public:
  static constexpr int64_t STILL_MS = 2000;
  static constexpr int64_t LONGEST_MS = 30000;

  // What the waiter can see of the store file: its identity, size and time of change, or
  // nothing at all when it does not exist.
  struct Stamp {
    bool exists = false;
    uint64_t identity = 0;
    uint64_t size = 0;
    int64_t changed = 0;
    bool operator==(const Stamp&) const = default;
  };

  LockPatience(int64_t nowMs, const Stamp& stamp);
  // Whether to try once more, given the time and what the file looks like now.
  [[nodiscard]] bool KeepWaiting(int64_t nowMs, const Stamp& stamp);

 private:
  int64_t m_startMs;
  int64_t m_lastChangeMs;
  Stamp m_stamp;
};

// One try to take the lock: taken, held by another writer, or failed for another reason.
enum class LockAttempt { TAKEN, BUSY, FAILED };

// Tries `attempt` every `LOCK_RETRY_MS` on `clock` while it finds the lock busy and the store
// file (`stampOfStore`) gives reason to wait; true once the lock is taken.
inline constexpr int64_t LOCK_RETRY_MS = 2;
[[nodiscard]] bool TakeLockPatiently(Clock& clock, const std::function<LockAttempt()>& attempt,
                                     const std::function<LockPatience::Stamp()>& stampOfStore);
