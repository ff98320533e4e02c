#pragma once
#include <functional>

#include "core/stop_request.h"

// Ctrl-C, the request to terminate and the hang-up, turned into a stop request: the first one
// only sets `stop` (its cause is the signal's number: SIGINT, SIGTERM or SIGHUP), every wait sees it at its next
// read and the command ends on its own failure path. A second one ends the process at once
// with the exit status of its signal. They count when sent to the process (Ctrl-C, kill), not
// to one of its threads.
void InstallStopSignals(StopRequest& stop);

// For a command that uses SIGHUP for itself (a monitor writing to a file reopens it, as log
// rotation expects): from now on each SIGHUP calls `onHangUp` on the signal thread. An empty
// function gives SIGHUP back: it then ends veskctl like a request to terminate (129). On
// Windows there is no such signal and nothing is called.
void TakeHangUpSignal(std::function<void()> onHangUp);

// The exit status of a run that a stop request ended: 128 + the signal's number (130 for
// Ctrl-C, 143 for a request to terminate, 129 for a hang-up).
int StopExitStatus(const StopRequest& stop);
