/*
 * Provides the shared production clock: monotonic milliseconds from the steady clock, real sleeps,
 * and local calendar time from the system clock.
 */
#include "core/clock.h"

#include "core/local_calendar.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

class SteadyClock final : public Clock {
 public:
  int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepMs(int64_t ms) override {
    // A zero or negative length returns at once, and Deadline::WaitOut passes 0 after expiry.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  LocalTime LocalNow() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const std::tm tm = LocalCalendar(secs);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // This is the milliseconds part of the same reading, so 1234567 ms since the epoch gives 567.
    t.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
  }
};

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}
