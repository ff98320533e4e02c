#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/stop_request.h"
#include "modem/line_probe.h"
#include "serial/serial_device.h"
#include "stream_status_line.h"

// veskctl's probe: the search for the modem's line settings (modem/line_probe.h) with its
// status texts, the settings of each try and where the modem answered.

// Probes the port `portName`, trying the settings of `order` in turn (ProbeOrder, or
// ProbeOrderFrom); each try opens a new device from `makeDevice`. Status texts go to `status`.
// A stop request ends the probe at its next read. With a budget (milliseconds above 0) only
// the tries that can end within it are made (see FindLineSettings), and the rates tried are
// named when none answered.
ProbeResult ProbeLine(const std::wstring& portName, const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                      const std::vector<LineSettings>& order, StreamStatusLine& status, Clock& clock,
                      const StopRequest* stop, int64_t budgetMs = 0);
