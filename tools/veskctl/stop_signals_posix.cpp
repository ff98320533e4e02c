#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "stop_signals.h"

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

StopRequest* g_stop = nullptr;

// The command's own use of SIGHUP, when it has one (TakeHangUpSignal).
std::atomic<bool> g_hangUpTaken{false};
std::mutex g_hangUpMutex;
std::function<void()> g_onHangUp;

// What a stop signal does, wherever it is taken: the first one sets the request, the next one
// ends the process at once. Only async-signal-safe steps (atomic loads and stores, _exit).
void TakeStopSignal(int signal) {
  if (signal == SIGHUP && g_hangUpTaken.load()) return;  // the signal thread serves it
  if (g_stop->Requested()) _exit(128 + signal);
  g_stop->Request(signal);
}

// On the signal thread, where any code may run.
void ServeSignal(int signal) {
  if (signal == SIGHUP && g_hangUpTaken.load()) {
    std::function<void()> onHangUp;
    {
      std::lock_guard<std::mutex> guard(g_hangUpMutex);
      onHangUp = g_onHangUp;
    }
    if (onHangUp) {
      onHangUp();
      return;
    }
  }
  TakeStopSignal(signal);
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
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction action {};
  action.sa_handler = TakeStopSignal;
  sigemptyset(&action.sa_mask);
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : STOP_SIGNALS) {
    sigaction(signal, &action, nullptr);
    sigaddset(&signals, signal);
  }
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) == 0) ServeSignal(signal);
    }
  }).detach();
}

void TakeHangUpSignal(std::function<void()> onHangUp) {
  std::lock_guard<std::mutex> guard(g_hangUpMutex);
  g_hangUpTaken = static_cast<bool>(onHangUp);
  g_onHangUp = std::move(onHangUp);
}

int StopExitStatus(const StopRequest& stop) {
  for (const int signal : STOP_SIGNALS)
    if (stop.Cause() == signal) return 128 + signal;
  return 128 + SIGINT;
}
