// The deadline on the virtual clock: what remains, when it expires, waiting it out, starting again.
#include <gtest/gtest.h>

#include "core/deadline.h"
#include "virtual_clock.h"

namespace {

// The end is inclusive: at 299 ms one millisecond remains, at exactly 300 ms the deadline reads
// expired with 0 left. A further 5000 ms still gives 0, so the remaining time stops at zero and
// never goes negative.
TEST(DeadlineTest, CountsDownFromItsStartAndExpiresAtItsEnd) {
  VirtualClock clock;
  const Deadline deadline(clock, 300);
  EXPECT_FALSE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 300);
  clock.Advance(299);
  EXPECT_FALSE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 1);
  clock.Advance(1);
  EXPECT_TRUE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 0);
  clock.Advance(5000);
  EXPECT_TRUE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 0);
}

// A zero length is expired the moment it is built, with nothing remaining, because its end
// coincides with its start.
TEST(DeadlineTest, ZeroLengthHasExpiredAtOnce) {
  VirtualClock clock;
  const Deadline deadline(clock, 0);
  EXPECT_TRUE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 0);
}

// 20 ms have already passed, so WaitOut sleeps only the remaining 200 ms to land on start + 220. A
// second call on an expired deadline leaves the clock where it was.
TEST(DeadlineTest, WaitOutSleepsToTheEndAndNoFurther) {
  VirtualClock clock;
  const int64_t start = clock.NowMs();
  const Deadline deadline(clock, 220);
  clock.Advance(20);
  deadline.WaitOut();
  EXPECT_EQ(clock.NowMs(), start + 220);
  EXPECT_TRUE(deadline.Expired());
  deadline.WaitOut();  // already over: no sleep
  EXPECT_EQ(clock.NowMs(), start + 220);
}

// Start is non-const, so this deadline is not const. Start brings back the full 2000 ms from the
// current time, whether it is called before the end or after expiry.
TEST(DeadlineTest, StartBeginsTheSameLengthAgainFromNow) {
  VirtualClock clock;
  Deadline deadline(clock, 2000);
  clock.Advance(1500);
  deadline.Start();
  EXPECT_EQ(deadline.RemainingMs(), 2000);
  clock.Advance(2500);
  EXPECT_TRUE(deadline.Expired());
  deadline.Start();
  EXPECT_FALSE(deadline.Expired());
  EXPECT_EQ(deadline.RemainingMs(), 2000);
}

}  // namespace
