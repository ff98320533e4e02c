// The monitor's passive listener on a line that carries the input, on the virtual clock. It
// is stopped the way the monitor stops it, once the line has nothing more to read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/event_listener.h"
#include "scripted_device.h"
#include "serial/serial_port.h"
#include "virtual_clock.h"

namespace {

// The listener pauses only after a read that got nothing: then the input is used up.
class StopWhenIdleClock : public VirtualClock {
 public:
  explicit StopWhenIdleClock(std::atomic<int32_t>& listening) : m_listening(listening) {}
  void SleepMs(int64_t ms) override {
    VirtualClock::SleepMs(ms);
    m_listening = 0;
  }

 private:
  std::atomic<int32_t>& m_listening;
};

class CountingSink : public EventSink {
 public:
  void OnEvent(const EventRecord& record) override {
    ++m_count;
    EventRowTextsOf(record);
  }
  size_t m_count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::atomic<int32_t> listening{0};
  StopWhenIdleClock clock(listening);
  auto handle = MakeScriptedDevice(clock);
  handle.device->Feed(std::vector<uint8_t>(data, data + size));
  SerialPort port(L"COM1", std::move(handle.owned), ScriptedPortPath);
  if (port.Open() != 0) __builtin_trap();
  CountingSink sink;
  ListenForEvents(port, listening, clock, sink);
  // An event frame is six bytes: no more events than that.
  if (sink.m_count > size / 6) __builtin_trap();
  return 0;
}
