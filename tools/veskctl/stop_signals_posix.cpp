#include <signal.h>
#include <unistd.h>

#include <thread>

#include "stop_signals.h"

namespace {

StopRequest* g_stop = nullptr;

// What a stop signal does, wherever it is taken: the first one sets the request, the next one
// ends the process at once. Only async-signal-safe steps (an atomic store, _exit).
void TakeStopSignal(int signal) {
  if (g_stop->Requested()) _exit(128 + signal);
  g_stop->Request(signal);
}

}  // namespace

// The signals are blocked in every thread (threads started later inherit the mask) and taken
// by a thread of their own with sigwait, so none is ever delivered in the middle of the
// program's work: a handler that runs there can be deferred by the runtime it interrupts (the
// thread sanitizer's runtime queues such a signal and at times never delivers it: the command
// then ran its whole wait). The handler stays installed for a thread that does not block them
// (one a library starts with a mask of its own): there too a signal asks for a stop instead of
// ending the process with the line settings not restored. The signals must be sent to the
// process (Ctrl-C, kill), not to one of its threads.
void InstallStopSignals(StopRequest& stop) {
  g_stop = &stop;
  struct sigaction action {};
  action.sa_handler = TakeStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) == 0) TakeStopSignal(signal);
    }
  }).detach();
}

int StopExitStatus(const StopRequest& stop) { return 128 + (stop.Cause() == SIGTERM ? SIGTERM : SIGINT); }
