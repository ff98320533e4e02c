#include "serial/name_lookup.h"

#include <memory>
#include <mutex>
#include <thread>

#include "serial/serial_texts.h"

namespace {

// What the lookup thread and the waiting open share; the last of the two to let go ends it.
struct PendingLookup {
  std::mutex lock;
  bool done = false;
  HostLookup answer;
};

}  // namespace

HostLookup LookUpWithin(const NameResolver& resolve, const std::string& host, uint16_t port, int64_t limitMs,
                        Clock& clock) {
  const int64_t endMs = clock.NowMs() + limitMs;
  auto pending = std::make_shared<PendingLookup>();
  std::thread([pending, resolve, host, port] {
    HostLookup answer = resolve(host, port);
    const std::lock_guard<std::mutex> guard(pending->lock);
    pending->answer = std::move(answer);
    pending->done = true;
  }).detach();
  for (;;) {
    {
      const std::lock_guard<std::mutex> guard(pending->lock);
      if (pending->done) return std::move(pending->answer);
    }
    const int64_t left = endMs - clock.NowMs();
    if (left <= 0) return {{}, {SerialErrorKind::HostUnknown, REMOTE_TEXT_LOOKUP_SLOW}};
    clock.SleepMs(left < NAME_LOOKUP_STEP_MS ? left : NAME_LOOKUP_STEP_MS);
  }
}

HostLookup LookUpHost(SystemResolve resolve, int isNameCode, const std::string& host, uint16_t port, int64_t limitMs,
                      Clock& clock) {
  HostLookup lookup;
  // An address needs no name service; a name is looked up within the limit.
  if (resolve(host, port, true, &lookup) != isNameCode) return lookup;
  return LookUpWithin(
      [resolve](const std::string& name, uint16_t number) {
        HostLookup found;
        resolve(name, number, false, &found);
        return found;
      },
      host, port, limitMs, clock);
}
