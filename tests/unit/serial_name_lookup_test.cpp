// The name of a serial device server looked up within the connect limit, on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "serial/name_lookup.h"
#include "serial/serial_texts.h"
#include "virtual_clock.h"

namespace {

// A gate the resolver thread waits at until the test opens it, or the test waits at until the
// resolver has ended.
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

// The answers that come are taken on the real clock, with a limit far beyond any machine's
// load (a bound for a wait that never ends, not a time being measured); the limit itself is
// tested on the virtual clock.
constexpr int64_t GENEROUS_LIMIT_MS = 60000;

const HostAddress ADDRESS{2, 1, 6, {2, 0, 0x08, 0xA9, 127, 0, 0, 1}};

TEST(NameLookupTest, AnAnswerInTimeIsTaken) {
  const HostLookup lookup = LookUpWithin(
      [](const std::string& host, uint16_t port) {
        HostLookup found;
        if (host == "cabinet-7" && port == 2217) found.addresses = {ADDRESS};
        return found;
      },
      "cabinet-7", 2217, GENEROUS_LIMIT_MS, SystemClock());
  ASSERT_EQ(lookup.addresses.size(), 1u);
  EXPECT_EQ(lookup.addresses[0].socketAddress, ADDRESS.socketAddress);
  EXPECT_EQ(lookup.addresses[0].family, 2);
  EXPECT_EQ(lookup.failure.kind, SerialErrorKind::None);
}

TEST(NameLookupTest, TheResolversFailureIsPassedOn) {
  const HostLookup lookup = LookUpWithin(
      [](const std::string&, uint16_t) {
        HostLookup found;
        found.failure = {SerialErrorKind::HostUnknown, "Name or service not known"};
        return found;
      },
      "no-such-host.invalid", 2217, GENEROUS_LIMIT_MS, SystemClock());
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

// The system resolver as a table: "10.0.0.7" is an address, "cabinet-7" a name, "bad:host"
// fails as an address; every call is recorded.
constexpr int IS_NAME = 8;
constexpr int BAD_ADDRESS = -2;
std::vector<std::string> g_resolveCalls;
int TableResolve(const std::string& host, uint16_t port, bool numericOnly, HostLookup* lookup) {
  g_resolveCalls.push_back(host + ":" + std::to_string(port) + (numericOnly ? " numeric" : " name"));
  if (host == "10.0.0.7" || (host == "cabinet-7" && !numericOnly)) {
    lookup->addresses = {ADDRESS};
    return 0;
  }
  if (host == "cabinet-7") return IS_NAME;
  lookup->failure = {SerialErrorKind::HostUnknown, "bad address"};
  return BAD_ADDRESS;
}

TEST(NameLookupTest, AnAddressIsTakenAtOnceAndOnlyANameIsLookedUp) {
  struct Case {
    std::string host;
    size_t addresses;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"10.0.0.7", 1, {"10.0.0.7:2217 numeric"}},
      {"cabinet-7", 1, {"cabinet-7:2217 numeric", "cabinet-7:2217 name"}},
      {"bad:host", 0, {"bad:host:2217 numeric"}},
  };
  for (const Case& c : cases) {
    g_resolveCalls.clear();
    const HostLookup lookup = LookUpHost(TableResolve, IS_NAME, c.host, 2217, GENEROUS_LIMIT_MS, SystemClock());
    EXPECT_EQ(lookup.addresses.size(), c.addresses) << c.host;
    EXPECT_EQ(g_resolveCalls, c.calls) << c.host;
    if (c.addresses == 0) {
      EXPECT_EQ(lookup.failure.reason, "bad address") << c.host;
    }
  }
}

}  // namespace
