// probe: the line settings the modem listens with, found by trying them.
#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "interface_text.h"
#include "port_search.h"
#include "probe.h"
#include "tracing_device.h"

using nlohmann::json;

// Each call of the returned function makes a new device from the environment. With --trace, that
// device is wrapped in a TracingDevice whose lines go to the run's log under the port's prefix.
// Both lambdas hold `run` by reference, so the function must not be used after `run` is gone.
std::function<std::unique_ptr<SerialDevice>()> ProbeDevices(PortRun& run) {
  return [&run] {
    std::unique_ptr<SerialDevice> device = run.env.makeDevice();
    if (!run.request.trace) return device;
    return std::unique_ptr<SerialDevice>(std::make_unique<TracingDevice>(
        std::move(device), [&run](const std::string& line) { run.log.Line(run.prefix + line); }));
  };
}

// The object always gets all five keys, with "uart" and "options" null until filled, so a failed
// probe has the same JSON shape as one that answered. An open failure ends the outcome before the
// no-answer case is looked at.
PortOutcome ProbeOutcome(PortRun& run, StreamStatusLine& status, const ProbeResult& r, bool namePort) {
  PortOutcome o;
  o.object["tries"] = r.tries;
  o.object["found"] = r.answeredAt.has_value();
  o.object["answeredAt"] = r.answeredAt ? LineSettingsJson(*r.answeredAt) : json(nullptr);
  o.object["uart"] = nullptr;
  o.object["options"] = nullptr;
  if (r.openFailure) {
    SetOpenFailure(run, status, *r.openFailure, o);
    return o;
  }
  if (!r.answeredAt) {
    // What to try next: with tries left over, the other rates on this port alone.
    const std::wstring hint = r.budgetSpent
                                  ? ctl_texts::PROBE_HINT_SHORT_PREFIX + run.port + ctl_texts::PROBE_HINT_SHORT_SUFFIX
                                  : std::wstring(ctl_texts::PROBE_HINT);
    // The error's text is status.Last(), the latest text the probe put on the status line.
    o.error = CtlError{"no_answer", status.Last(), EXIT_FAILED, ToUtf8(hint)};
    return o;
  }
  std::optional<ModemInterface> uart;
  // The interface is decoded only when the probe brought its codes back; otherwise `uart` stays
  // empty and "uart" stays null.
  if (r.uartCodes)
    uart = InterfaceOfWire(std::span<const uint8_t, INTERFACE_WIRE_SIZE>(r.uartCodes->data(), INTERFACE_WIRE_SIZE));
  if (uart) o.object["uart"] = UartJson(*uart);
  // This is reached only when a setting answered, and `useSettings` is read here without a check.
  // Example: with `namePort` set on COM3, the options are "-p COM3 " followed by LineOptions of
  // the settings to use.
  const std::string options = (namePort ? "-p " + ToUtf8(run.port) + " " : std::string()) + LineOptions(*r.useSettings);
  o.object["options"] = options;
  o.text = ToUtf8(ctl_texts::LABEL_ANSWERED_AT) + ": " + LineSettingsText(*r.answeredAt) + "\n";
  if (uart) o.text += ToUtf8(ctl_texts::LABEL_INTERFACE) + ": " + UartText(*uart) + "\n";
  o.text += ToUtf8(ctl_texts::LABEL_USE_OPTIONS) + ": " + options + "\n";
  return o;
}

PortOutcome RunProbe(PortRun& run, StreamStatusLine& status) {
  // Every port at once looks at each one within the search's budget; one port named gets
  // every setting.
  const int64_t budget = run.request.allPorts ? SEARCH_BUDGET_MS : 0;
  const ProbeResult r = ProbeLine(run.port, ProbeDevices(run), ProbeOrder(run.request.line.stopBits), status,
                                  *run.env.clock, run.env.stop, budget);
  // Here `namePort` is false, so the options shown leave out the port.
  return ProbeOutcome(run, status, r, false);
}
