#include <windows.h>

#include <csignal>

#include "stop_signals.h"

namespace {

StopRequest* g_stop = nullptr;

// The console's control handler runs on a thread of its own: it only sets the request, or
// ends the process at once on a second event. Ctrl-C counts as SIGINT, the others (Ctrl-Break,
// the console closed, log-off, shutdown) as a request to terminate. After a closed console,
// a log-off or a shutdown Windows ends the process as soon as the handler returns, so the
// handler does not return: the command ends on its own path (the port's settings restored)
// and the process with it, or Windows ends it after its few seconds' grace.
BOOL WINAPI OnConsoleControl(DWORD event) {
  const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  if (g_stop->Requested()) ExitProcess(static_cast<UINT>(128 + signal));
  g_stop->Request(signal);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void InstallStopSignals(StopRequest& stop) {
  g_stop = &stop;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void TakeHangUpSignal(std::function<void()>) {}

int StopExitStatus(const StopRequest& stop) { return 128 + (stop.Cause() == SIGTERM ? SIGTERM : SIGINT); }
