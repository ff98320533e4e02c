#pragma once
#include <functional>
#include <memory>
#include <ostream>

#include "cli_options.h"
#include "serial/serial_device.h"

// Where a run of veskctl writes, and how it reaches the line.
struct CtlEnvironment {
  std::ostream& out;
  std::ostream& err;
  // The device under the port; the system's serial device unless a test gives another.
  std::function<std::unique_ptr<SerialDevice>()> makeDevice = [] { return MakeSystemSerialDevice(); };
};

// Runs one request; returns the exit status: 0 success, 1 the modem operation failed,
// 3 the port cannot be opened.
int RunCtlRequest(const CtlRequest& request, CtlEnvironment& env);

// Ends a running monitor (from a signal handler: only an atomic store).
void StopMonitor();
