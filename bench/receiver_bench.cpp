// Measures the response receiver: how many frames per second WaitResponse takes apart when the
// line delivers bytes as fast as it can (scripted device, virtual clock), and the cost per byte.
// Usage: receiver_bench [FRAMES]; the last line, "receiver_bytes_per_second N", is for scripts.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "client_fixture.h"
#include "protocol/frame.h"

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200000;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: receiver_bench [FRAMES]\n");
    return 2;
  }
  ClientFixture f;
  const std::vector<uint8_t> payload(32, 0x5A);
  const auto noise = std::vector<uint8_t>{0x00, 0x11};
  const auto frame = Concat({noise, Frame(0x4A, payload)});
  uint8_t buffer[RESPONSE_BUFFER_SIZE];

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    f.device->Feed(frame);
    if (f.client->WaitResponse(buffer, sizeof buffer, 0x4A) != 0) {
      std::fprintf(stderr, "unexpected time-out at frame %d\n", i);
      return 1;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double bytes = static_cast<double>(frames) * static_cast<double>(frame.size());
  std::printf("receiver: %d frames of %zu bytes in %.3f s\n", frames, frame.size(), seconds);
  std::printf("receiver: %.0f frames/s, %.1f ns/byte\n", frames / seconds, seconds * 1e9 / bytes);
  std::printf("receiver: 115200 baud delivers 11520 bytes/s; headroom x%.0f\n", bytes / seconds / 11520.0);
  std::printf("receiver_bytes_per_second %.0f\n", bytes / seconds);
  return 0;
}
