#include <signal.h>
#include <unistd.h>

#include "stop_signals.h"

namespace {

StopRequest* g_stop = nullptr;

// Only async-signal-safe steps: an atomic store, or _exit on the second signal.
void OnStopSignal(int signal) {
  if (g_stop->Requested()) _exit(128 + signal);
  g_stop->Request(signal);
}

}  // namespace

void InstallStopSignals(StopRequest& stop) {
  g_stop = &stop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopExitStatus(const StopRequest& stop) { return 128 + (stop.Cause() == SIGTERM ? SIGTERM : SIGINT); }
