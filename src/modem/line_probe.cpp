#include "modem/line_probe.h"

#include <algorithm>
#include <array>

#include "protocol/frame.h"
#include "protocol/interface_codes.h"
#include "serial/serial_port.h"

namespace {

// The one-byte read bound of a serial device.
constexpr int64_t READ_BOUND_MS = 300;

constexpr uint32_t PROBE_RATES[] = {115200, 9600, 38400, 19200, 14400, 4800, 2400, 1200};
constexpr Parity PROBE_PARITIES[] = {Parity::NONE, Parity::EVEN, Parity::ODD};

// Sends a request without payload and waits for its answer with the probe's short wait.
// Returns the payload of a whole, well-formed answer frame; nothing when a stop ends the wait
// (looked at before every read).
std::optional<std::vector<uint8_t>> AskShort(SerialPort& port, Clock& clock, uint8_t code,
                                             const ProbeStopped& stopped) {
  const auto request = BuildFrame(code);
  if (port.WriteFrame(request.data(), request.size()) != request.size()) return std::nullopt;
  const int64_t start = clock.NowMs();
  std::vector<uint8_t> frame;
  bool flowing = false;
  for (;;) {
    if (stopped && stopped()) return std::nullopt;
    const int64_t elapsed = clock.NowMs() - start;
    // A read on a silent line takes its whole bound: start one only while it can end in
    // time, or while bytes are still coming.
    if (!(elapsed + READ_BOUND_MS <= PROBE_WAIT_MS || (flowing && elapsed < PROBE_WAIT_MS))) return std::nullopt;
    uint8_t byte = 0;
    flowing = port.ReadOneByte(&byte) == 1;
    if (!flowing) continue;
    if (frame.empty() && byte != FRAME_START) continue;
    frame.push_back(byte);
    if (frame.size() < 3 || frame.size() < 5u + frame[2]) continue;
    const uint8_t length = frame[2];
    const bool whole = frame.back() == FRAME_END && frame[1] == (code | RESPONSE_BIT) &&
                       frame[3 + length] == FrameChecksum(frame[1], frame.data() + 3, length);
    if (whole) return std::vector<uint8_t>(frame.begin() + 3, frame.begin() + 3 + length);
    // Not the answer: look for the next start byte after this one.
    frame.clear();
  }
}

}  // namespace

std::vector<LineSettings> ProbeOrder(StopBits stopBits) {
  std::vector<LineSettings> order;
  for (uint32_t rate : PROBE_RATES)
    for (Parity parity : PROBE_PARITIES) order.push_back(LineSettings{rate, parity, 8, stopBits});
  return order;
}

std::optional<LineSettings> LineSettingsOfModemCodes(const std::vector<uint8_t>& codes) {
  if (codes.size() < 4) return std::nullopt;
  std::array<uint8_t, INTERFACE_WIRE_SIZE> wire{};
  std::copy_n(codes.begin(), std::min(codes.size(), wire.size()), wire.begin());
  return LineSettingsOfInterface(InterfaceOfWire(wire));
}

std::vector<LineSettings> ProbeOrderFrom(const LineSettings& first) {
  std::vector<LineSettings> order{first};
  for (const LineSettings& line : ProbeOrder(first.stopBits))
    if (!(line == first)) order.push_back(line);
  return order;
}

ProbeResult FindLineSettings(const std::wstring& portName,
                             const std::function<std::unique_ptr<SerialDevice>()>& makeDevice, StopBits stopBits,
                             Clock& clock, const ProbeStopped& stopped, const ProbeTrySink& onTry) {
  return FindLineSettings(portName, makeDevice, ProbeOrder(stopBits), 0, clock, stopped, onTry);
}

ProbeResult FindLineSettings(const std::wstring& portName,
                             const std::function<std::unique_ptr<SerialDevice>()>& makeDevice,
                             const std::vector<LineSettings>& order, int64_t budgetMs, Clock& clock,
                             const ProbeStopped& stopped, const ProbeTrySink& onTry) {
  ProbeResult result;
  const int64_t start = clock.NowMs();
  for (const LineSettings& line : order) {
    if (stopped && stopped()) break;
    if (budgetMs > 0 && clock.NowMs() - start + PROBE_WAIT_MS > budgetMs) {
      result.budgetSpent = true;
      break;
    }
    SerialPort port(portName, makeDevice());
    port.SetLineSettings(line);
    if (port.Open() != 0) {
      // Settings this device cannot take are skipped; any other failure ends the probe.
      if (port.LastOpenErrorKind() == SerialErrorKind::NotSupported) continue;
      result.openFailure = SerialOpenFailure{port.LastOpenErrorKind(), port.LastOpenError()};
      return result;
    }
    ++result.tries;
    if (onTry) onTry(line);
    const auto serial = AskShort(port, clock, CMD_SERIAL_NUMBER, stopped);
    if (!serial) continue;
    result.answeredAt = line;
    result.serialNumber = *serial;
    result.useSettings = line;
    if (auto codes = AskShort(port, clock, CMD_PORT_SETTINGS, stopped); codes && codes->size() >= 5) {
      result.uartCodes = *codes;
      if (auto own = LineSettingsOfModemCodes(*codes)) result.useSettings = own;
    }
    return result;
  }
  return result;
}
