#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/stop_request.h"
#include "modem/line_probe.h"
#include "serial/serial_device.h"
#include "stream_status_line.h"

// veskctl's probe: the search for the modem's line settings (modem/line_probe.h) with its
// status texts, the settings of each try and where the modem answered.

// Probes the port `portName`; each try opens a new device from `makeDevice`. Status texts go
// to `status`. A stop request ends the probe at its next read.
ProbeResult ProbeLine(const std::wstring& portName, const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                      StopBits stopBits, StreamStatusLine& status, Clock& clock, const StopRequest* stop);
