#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "serial/line_settings.h"
#include "serial/serial_device.h"
#include "stream_status_line.h"
#include "core/stop_request.h"

// Finding the line settings a modem listens with: the serial-number request is sent at each
// rate (115200 first, then 9600, then the others from the fastest down) and, at each rate,
// with no, even and odd parity, each try waiting a short while for the answer. Settings the
// device cannot take (a pseudo-terminal refuses parity) are skipped. Where the modem answers,
// its own interface settings are read too: they are what it listens with, and the options to
// use are made from them.

// How long one try waits for the answer at most, milliseconds. A silent line ends a try after
// one read bound (300 ms); bytes that keep coming are read until this much time has passed.
inline constexpr int64_t PROBE_WAIT_MS = 400;

struct ProbeResult {
  int tries = 0;                           // settings tried (opened and asked)
  std::optional<LineSettings> answeredAt;  // where the serial number came back
  std::vector<uint8_t> serialNumber;       // its nine bytes
  std::optional<std::vector<uint8_t>>
      uartCodes;  // the modem's interface settings: baud, data bits, parity, stop bits, time-out
  std::optional<LineSettings> useSettings;       // the settings to connect with
  std::optional<SerialOpenFailure> openFailure;  // the port cannot be opened at all
};

// The order of the tries.
std::vector<LineSettings> ProbeOrder(StopBits stopBits);

// Probes the port `portName`; each try opens a new device from `makeDevice`. Status texts go
// to `status`. A stop request ends the probe at its next read.
ProbeResult ProbeLine(const std::wstring& portName, const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                      StopBits stopBits, StreamStatusLine& status, Clock& clock, const StopRequest* stop);

// The PC line settings that match the modem's interface codes (baud code, data-bits code,
// parity code, stop-bits code); nothing when a code is unknown.
std::optional<LineSettings> LineSettingsOfModemCodes(const std::vector<uint8_t>& codes);
