// probe: the line settings the modem listens with, found by trying them.
#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "interface_text.h"
#include "probe.h"
#include "tracing_device.h"

using nlohmann::json;

PortOutcome RunProbe(PortRun& run, StreamStatusLine& status) {
  PortOutcome o;
  auto makeDevice = [&] {
    std::unique_ptr<SerialDevice> device = run.env.makeDevice();
    if (!run.request.trace) return device;
    return std::unique_ptr<SerialDevice>(std::make_unique<TracingDevice>(
        std::move(device), [&run](const std::string& line) { run.log.Line(run.prefix + line); }));
  };
  const ProbeResult r =
      ProbeLine(run.port, makeDevice, run.request.line.stopBits, status, *run.env.clock, run.env.stop);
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
    o.error = CtlError{"no_answer", ctl_texts::PROBE_NOT_FOUND, EXIT_FAILED, {}};
    return o;
  }
  std::optional<ModemInterface> uart;
  if (r.uartCodes)
    uart = InterfaceOfWire(std::span<const uint8_t, INTERFACE_WIRE_SIZE>(r.uartCodes->data(), INTERFACE_WIRE_SIZE));
  if (uart) o.object["uart"] = UartJson(*uart);
  const std::string options = LineOptions(*r.useSettings);
  o.object["options"] = options;
  o.text = ToUtf8(ctl_texts::LABEL_ANSWERED_AT) + ": " + LineSettingsText(*r.answeredAt) + "\n";
  if (uart) o.text += ToUtf8(ctl_texts::LABEL_INTERFACE) + ": " + UartText(*uart) + "\n";
  o.text += ToUtf8(ctl_texts::LABEL_USE_OPTIONS) + ": " + options + "\n";
  return o;
}
