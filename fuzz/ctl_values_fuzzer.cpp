// veskctl's option values: each conversion takes the input as its text and either returns a
// value or refuses it with ValueError; a channel list reads back as the same mask.
#include <cstddef>
#include <cstdint>
#include <string>

#include "value_parsing.h"

namespace {

template <typename Parse>
void Try(Parse parse) {
  try {
    parse();
  } catch (const ValueError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Try([&] {
    const int32_t mask = ParseChannelList(text);
    if (ParseChannelList(ChannelListText(static_cast<uint32_t>(mask))) != mask) __builtin_trap();
  });
  Try([&] { ParsePanId(text); });
  Try([&] { BaudCodeOfRate(text); });
  Try([&] { ParityCodeOfName(text); });
  Try([&] { StopBitsCodeOf(text); });
  Try([&] { DataBitsCodeOf(text); });
  Try([&] { TimeoutOf(text); });
  Try([&] { ParseMonitorCount(text); });
  Try([&] { ParseMonitorSeconds(text); });
  Try([&] { PcLineSettings(text, "none", "8", "1"); });
  Try([&] { PcLineSettings("115200", text, "8", "1"); });
  Try([&] { PcLineSettings("115200", "none", text, "1"); });
  Try([&] { PcLineSettings("115200", "none", "8", text); });
  return 0;
}
