#pragma once
#include <functional>

#include "core/stop_request.h"

// The signals that end veskctl, turned into a stop request: Ctrl-C (SIGINT), the request to
// terminate (SIGTERM), the terminal closed or the ssh session dropped (SIGHUP) and the quit
// key (SIGQUIT). The first one only sets `stop` (its cause is the signal's number), every wait
// sees it at its next read and the command ends on its own failure path, closing the port and
// restoring its line. A second one ends the process at once with the exit status of its
// signal. They count when sent to the process (Ctrl-C, kill), not to one of its threads.
// A write to a closed pipe (veskctl monitor | head -1) raises no signal: the write fails, and
// veskctl ends as for any failed output.
void InstallStopSignals(StopRequest& stop);

// For a command that uses SIGHUP for itself (a monitor writing to a file reopens it, as log
// rotation expects): from now on each SIGHUP calls `onHangUp` on the signal thread instead of
// asking for a stop. An empty function gives SIGHUP back to the stop request. On Windows there
// is no such signal and nothing is called.
void TakeHangUpSignal(std::function<void()> onHangUp);

// The exit status of a run that a stop request ended: 128 + the signal's number (130 for
// Ctrl-C, 143 for a request to terminate, 129 for a hang-up, 131 for a quit).
int StopExitStatus(const StopRequest& stop);
