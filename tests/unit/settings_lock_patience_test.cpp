// How long a writer of the .reg store waits for the lock: while the writers ahead of it go
// on changing the file, and a little longer once the file stays the same.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/lock_patience.h"
#include "virtual_clock.h"

namespace {

using Stamp = LockPatience::Stamp;

const Stamp FIRST{true, 7, 120, 1000};

// Another writer's edit: a new file in place, written a moment later.
Stamp Edited(const Stamp& s) { return {true, s.identity + 1, s.size + 30, s.changed + 5}; }

struct Look {
  int64_t atMs;
  bool edited;     // the file changed since the look before
  bool keepGoing;  // what the waiter is told
};

struct PatienceCase {
  const char* name;
  std::vector<Look> looks;
};

class LockPatienceTest : public ::testing::TestWithParam<PatienceCase> {};

TEST_P(LockPatienceTest, WaitsWhileTheFileChanges) {
  Stamp stamp = FIRST;
  LockPatience patience(0, stamp);
  for (const Look& look : GetParam().looks) {
    if (look.edited) stamp = Edited(stamp);
    EXPECT_EQ(patience.KeepWaiting(look.atMs, stamp), look.keepGoing) << "at " << look.atMs << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, LockPatienceTest,
    ::testing::Values(
        // A holder that never changes the file (stuck): two seconds.
        PatienceCase{"StillFile", {{1, false, true}, {1999, false, true}, {2000, false, false}}},
        // Each edit of the writer ahead restarts the two seconds.
        PatienceCase{"EditsRestartTheWait", {{1500, true, true}, {3499, false, true}, {3500, false, false}}},
        PatienceCase{"EditAtTheLastMoment", {{1999, true, true}, {3998, false, true}, {3999, false, false}}},
        // Writers that never stop: thirty seconds in all.
        PatienceCase{
            "NeverEndingEdits",
            {{1000, true, true}, {10000, true, true}, {20000, true, true}, {29999, true, true}, {30000, true, false}}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Another identity, size or time of change is an edit; so is a file that appears or goes.
TEST(LockPatienceStampTest, EachPartOfTheStampMakesAChange) {
  const std::vector<std::pair<Stamp, Stamp>> changes = {{FIRST, {true, 8, 120, 1000}},
                                                        {FIRST, {true, 7, 121, 1000}},
                                                        {FIRST, {true, 7, 120, 1001}},
                                                        {FIRST, {}},
                                                        {{}, FIRST}};
  for (const auto& [before, after] : changes) {
    LockPatience patience(0, before);
    EXPECT_TRUE(patience.KeepWaiting(1999, after));
    EXPECT_TRUE(patience.KeepWaiting(3998, after));
    EXPECT_FALSE(patience.KeepWaiting(3999, after));
  }
}

// The lock is free once another writer has made `editsAhead` edits, one every `editEveryMs`.
struct BusyStore {
  VirtualClock& clock;
  int64_t editEveryMs;
  int editsAhead;
  int64_t startMs = clock.NowMs();
  int attempts = 0;

  int EditsSoFar() const { return static_cast<int>((clock.NowMs() - startMs) / editEveryMs); }
  LockAttempt Attempt() {
    ++attempts;
    return EditsSoFar() >= editsAhead ? LockAttempt::TAKEN : LockAttempt::BUSY;
  }
  Stamp StampNow() const { return {true, static_cast<uint64_t>(EditsSoFar()), 100, 0}; }
};

bool Take(BusyStore& store) {
  return TakeLockPatiently(
      store.clock, [&store] { return store.Attempt(); }, [&store] { return store.StampNow(); });
}

TEST(TakeLockPatientlyTest, WaitsForAWriterThatGoesOnEditing) {
  VirtualClock clock;
  BusyStore store{clock, 500, 10};  // five seconds of edits ahead
  EXPECT_TRUE(Take(store));
  EXPECT_EQ(clock.NowMs() - store.startMs, 5000);
  EXPECT_EQ(store.attempts, 5000 / LOCK_RETRY_MS + 1);
}

TEST(TakeLockPatientlyTest, GivesUpOnAHolderThatChangesNothing) {
  VirtualClock clock;
  BusyStore store{clock, 2500, 1};  // the holder's one edit takes longer than the patience
  EXPECT_FALSE(Take(store));
  EXPECT_EQ(clock.NowMs() - store.startMs, LockPatience::STILL_MS);
}

TEST(TakeLockPatientlyTest, AFailureOtherThanABusyLockEndsAtOnce) {
  VirtualClock clock;
  const int64_t start = clock.NowMs();
  int attempts = 0;
  EXPECT_FALSE(TakeLockPatiently(
      clock,
      [&attempts] {
        ++attempts;
        return LockAttempt::FAILED;
      },
      [] { return FIRST; }));
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(clock.NowMs(), start);
}

}  // namespace
