// The response receiver alone (receiver_bench), as a multiple of the byte rate of 115200 baud.
#include <cstdlib>

#include "bench_context.h"

namespace {

// 115200 baud at 10 bits per character is 11520 bytes per second.
constexpr double BYTES_PER_SECOND_115200 = 11520.0;

}  // namespace

void RunReceiverBench(BenchContext& context) {
  Figure f;
  f.section = "receiver";
  f.name = "response receiver: bytes per second / 115200 baud";
  f.unit = "x";
  f.decimals = 0;
  f.goal = "";
  // Without a receiver_bench path the figure is added without a value and is not marked broken.
  if (context.receiverBench.empty()) {
    f.detail = "n/a: receiver_bench was not built";
    context.report.Add(f);
    return;
  }
  context.Note("receiver micro-benchmark");
  ChildProcess bench;
  const std::string frames = context.quick ? "20000" : "200000";
  if (!bench.Start({context.receiverBench, frames}) || !bench.Wait(300000) || bench.ExitCode() != 0) {
    f.detail = "failed: " + bench.Err();
    f.broken = true;
    context.report.Add(f);
    return;
  }
  // The figure is the number after this key on stdout; strtod gives 0 if no number follows.
  const std::string key = "receiver_bytes_per_second ";
  const size_t at = bench.Out().find(key);
  if (at == std::string::npos) {
    f.detail = "failed: no figure in its output";
    f.broken = true;
    context.report.Add(f);
    return;
  }
  const double bytesPerSecond = std::strtod(bench.Out().c_str() + at + key.size(), nullptr);
  // For example, 23.04 MB/s gives 23040000 / 11520 = 2000 ×.
  f.value = bytesPerSecond / BYTES_PER_SECOND_115200;
  f.detail = Fixed(bytesPerSecond / 1e6, 2) + " MB/s through WaitResponse (" + frames +
             " frames, scripted device); the line brings 11520 B/s";
  f.data = {{"bytesPerSecond", bytesPerSecond}, {"frames", std::stol(frames)}};
  context.report.Add(f);
}
