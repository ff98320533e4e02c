// The name of a serial device server looked up within the connect limit, on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "serial/name_lookup.h"
#include "serial/serial_texts.h"
#include "virtual_clock.h"

namespace {

// A gate the resolver thread waits at until the test opens it, or the test waits at until the
// resolver has answered.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  void Open() {
    {
      const std::lock_guard<std::mutex> guard(lock);
      open = true;
    }
    changed.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return open; });
  }
};

// A virtual clock whose first sleep waits (really) until the resolver has answered, so that an
// answer that comes at once is seen at once, however loaded the machine.
class ClockAfterTheAnswer : public VirtualClock {
 public:
  explicit ClockAfterTheAnswer(Gate& answered) : m_answered(answered) {}
  void SleepMs(int64_t ms) override {
    m_answered.Wait();
    VirtualClock::SleepMs(ms);
  }

 private:
  Gate& m_answered;
};

const HostAddress ADDRESS{2, 1, 6, {2, 0, 0x08, 0xA9, 127, 0, 0, 1}};

TEST(NameLookupTest, AnAnswerInTimeIsTaken) {
  auto answered = std::make_shared<Gate>();
  ClockAfterTheAnswer clock(*answered);
  const int64_t start = clock.NowMs();
  const HostLookup lookup = LookUpWithin(
      [answered](const std::string& host, uint16_t port) {
        HostLookup found;
        if (host == "cabinet-7" && port == 2217) found.addresses = {ADDRESS};
        answered->Open();
        return found;
      },
      "cabinet-7", 2217, 3000, clock);
  ASSERT_EQ(lookup.addresses.size(), 1u);
  EXPECT_EQ(lookup.addresses[0].socketAddress, ADDRESS.socketAddress);
  EXPECT_EQ(lookup.addresses[0].family, 2);
  EXPECT_EQ(lookup.failure.kind, SerialErrorKind::None);
  EXPECT_LE(clock.NowMs() - start, NAME_LOOKUP_STEP_MS);
}

TEST(NameLookupTest, TheResolversFailureIsPassedOn) {
  auto answered = std::make_shared<Gate>();
  ClockAfterTheAnswer clock(*answered);
  const HostLookup lookup = LookUpWithin(
      [answered](const std::string&, uint16_t) {
        HostLookup found;
        found.failure = {SerialErrorKind::HostUnknown, "Name or service not known"};
        answered->Open();
        return found;
      },
      "no-such-host.invalid", 2217, 3000, clock);
  EXPECT_TRUE(lookup.addresses.empty());
  EXPECT_EQ(lookup.failure.kind, SerialErrorKind::HostUnknown);
  EXPECT_EQ(lookup.failure.reason, "Name or service not known");
}

// A resolver that does not answer (a name server that is down): the open ends at the limit,
// exactly, with the lookup's own text; the resolver ends later by itself, its answer dropped.
TEST(NameLookupTest, ASlowResolverEndsAtTheLimit) {
  VirtualClock clock;
  auto release = std::make_shared<Gate>();
  auto ended = std::make_shared<Gate>();
  const int64_t start = clock.NowMs();
  const HostLookup lookup = LookUpWithin(
      [release, ended](const std::string&, uint16_t) {
        release->Wait();
        HostLookup late;
        late.addresses = {ADDRESS};
        ended->Open();
        return late;
      },
      "cabinet-7", 2217, 3000, clock);
  EXPECT_EQ(clock.NowMs() - start, 3000);
  EXPECT_TRUE(lookup.addresses.empty());
  EXPECT_EQ(lookup.failure.kind, SerialErrorKind::HostUnknown);
  EXPECT_EQ(lookup.failure.reason, REMOTE_TEXT_LOOKUP_SLOW);
  release->Open();
  ended->Wait();
}

}  // namespace
