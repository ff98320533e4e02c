#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "serial/line_settings.h"
#include "serial/serial_device.h"
#include "serial/serial_error.h"

// Finding the line settings a modem listens with: the serial-number request is sent at each
// rate (115200 first, then 9600, then the others from the fastest down) and, at each rate,
// with no, even and odd parity, each try waiting a short while for the answer. Settings the
// device cannot take (a pseudo-terminal refuses parity) are skipped. Where the modem answers,
// its own interface settings are read too: they are what it listens with, and the settings to
// use are made from them. Both programs use it: veskctl's probe command and the desktop tool's
// search for the rate.

// How long one try waits for the answer at most, milliseconds. A silent line ends a try after
// one read bound (300 ms); bytes that keep coming are read until this much time has passed.
inline constexpr int64_t PROBE_WAIT_MS = 400;

struct ProbeResult {
  int tries = 0;                           // settings tried (opened and asked)
  bool budgetSpent = false;                // settings were left when the time given ran out
  std::optional<LineSettings> answeredAt;  // where the serial number came back
  std::vector<uint8_t> serialNumber;       // its nine bytes
  std::optional<std::vector<uint8_t>>
      uartCodes;  // the modem's interface settings: baud, data bits, parity, stop bits, time-out
  std::optional<LineSettings> useSettings;       // the settings to connect with
  std::optional<SerialOpenFailure> openFailure;  // the port cannot be opened at all
};

// The order of the tries.
std::vector<LineSettings> ProbeOrder(StopBits stopBits);

// The same order with `first` moved to its front (a setting of its own is added there).
std::vector<LineSettings> ProbeOrderFrom(const LineSettings& first);

// Called as each try starts, with the settings it tries.
using ProbeTrySink = std::function<void(const LineSettings&)>;
// True once the probe is to stop (veskctl: a stop request; the desktop tool: its worker asked
// to stop).
using ProbeStopped = std::function<bool()>;

// Probes the port `portName`; each try opens a new device from `makeDevice` (a null device:
// the system's). `onTry` (may be empty) hears of each try as it starts. `stopped` (may be
// empty) is looked at before each try and each read; once it holds, the probe ends.
ProbeResult FindLineSettings(const std::wstring& portName,
                             const std::function<std::unique_ptr<SerialDevice>()>& makeDevice, StopBits stopBits,
                             Clock& clock, const ProbeStopped& stopped, const ProbeTrySink& onTry);

// The same with the settings of `order` tried in turn and, with a budget (milliseconds above
// 0), a try started only while it can end within the budget, counted from the probe's start
// on `clock`: a silent try takes one read bound, so 2000 ms are the six tries of 115200 and
// 9600 with each parity.
ProbeResult FindLineSettings(const std::wstring& portName,
                             const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                             const std::vector<LineSettings>& order, int64_t budgetMs, Clock& clock,
                             const ProbeStopped& stopped, const ProbeTrySink& onTry);

// The PC line settings that match the modem's interface codes (baud code, data-bits code,
// parity code, stop-bits code); nothing when a code is unknown.
std::optional<LineSettings> LineSettingsOfModemCodes(const std::vector<uint8_t>& codes);
