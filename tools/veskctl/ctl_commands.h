#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "cli_options.h"
#include "core/clock.h"
#include "serial/port_details.h"
#include "serial/serial_device.h"
#include "serial/com_name_map.h"
#include "core/stop_request.h"

class AppendFile;

// Where a run of veskctl writes, how it reaches the lines, and what can stop it.
struct CtlEnvironment {
  std::ostream& out;
  std::ostream& err;
  // The device under each port; the system's serial device unless a test gives another.
  std::function<std::unique_ptr<SerialDevice>()> makeDevice = [] { return MakeSystemSerialDevice(); };
  // The ports of `ports` and --all-ports.
  std::function<std::vector<ComPortEntry>()> listPorts = [] { return ListComPorts(); };
  PortDetailsSources detailsSources{};
  // A stop request ends a monitor and keeps ports not yet started from starting.
  const StopRequest* stop = nullptr;
  Clock* clock = &SystemClock();
  // monitor --output: the file each event is appended to, opened by RunCtlRequest.
  AppendFile* monitorOutput = nullptr;
};

// Runs one request on its port, or on several ports at once (one thread and one client per
// port, results as they come, then a summary). Returns the exit status, the worst of all
// ports: 0 success, 1 the modem operation failed (or stdout could not be written), 2 a bad
// value found at run time (the log file), 3 the port cannot be opened.
int RunCtlRequest(const CtlRequest& request, CtlEnvironment& env);
