#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/stop_request.h"
#include "probe.h"
#include "serial/com_name_map.h"
#include "serial/port_details.h"

// Finding the modem when no port is named and none is stored. The present ports are looked at
// in two waves: the USB serial adapters first, then the rest, and the second wave only when no
// modem answered in the first. The ports of a wave are probed at once, one thread each, each
// within SEARCH_BUDGET_MS: a wave takes about that long, the whole search about twice that
// when nothing answers. `veskctl --all-ports probe` gives each port the same budget.

// The time one port is given, milliseconds: 115200 and 9600 with each parity on a silent line.
inline constexpr int64_t SEARCH_BUDGET_MS = 2000;

// Whether the port's device is a USB serial adapter: the system names its USB device, or the
// device is one a USB serial driver makes (/dev/ttyUSB*, /dev/ttyACM*; on Windows the kernel
// devices of the FTDI, CDC ACM, Silicon Labs, Prolific and WCH drivers).
bool IsUsbSerialAdapter(const ComPortEntry& port, const PortDetails& details);

struct SearchWaves {
  std::vector<std::wstring> usb;   // USB serial adapters, in the list's order
  std::vector<std::wstring> rest;  // the other present ports, in the list's order
};

// The present ports of `ports` in their waves; `detailsOf` tells what the system knows of a
// device path.
SearchWaves SearchOrder(const std::vector<ComPortEntry>& ports,
                        const std::function<PortDetails(const std::string&)>& detailsOf);

struct PortProbe {
  std::wstring port;
  ProbeResult result;
};

struct SearchResult {
  std::vector<PortProbe> probed;       // every port probed, wave by wave, each wave in its order
  std::vector<std::wstring> answered;  // where a modem answered, in the wave that found one
};

// Probes the ports of each wave at once with `probe` (one thread a port); the second wave only
// when nothing answered in the first and no stop was requested.
SearchResult SearchModem(const SearchWaves& waves, const std::function<ProbeResult(const std::wstring&)>& probe,
                         const StopRequest* stop);
