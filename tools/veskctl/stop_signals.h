#pragma once
#include "core/stop_request.h"

// Ctrl-C and the request to terminate, turned into a stop request: the first one only sets
// `stop` (its cause is the signal's number: SIGINT or SIGTERM), every wait sees it at its next
// read and the command ends on its own failure path. A second one ends the process at once
// with the exit status of its signal. They count when sent to the process (Ctrl-C, kill), not
// to one of its threads.
void InstallStopSignals(StopRequest& stop);

// The exit status of a run that a stop request ended: 128 + the signal's number (130 for
// Ctrl-C, 143 for a request to terminate).
int StopExitStatus(const StopRequest& stop);
