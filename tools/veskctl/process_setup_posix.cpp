#include <signal.h>

#include "process_setup.h"

namespace {

void (*g_onStop)() = nullptr;

void OnStopSignal(int) {
  if (g_onStop) g_onStop();
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseUtf8Console() {}

void OnStopRequest(void (*onStop)()) {
  g_onStop = onStop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
