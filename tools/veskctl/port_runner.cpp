// One port's run: the port opened for the command, the command run on it with a client, the
// port closed, and the failure put in the terms of the JSON contract.
#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "modem/port_opening.h"
#include "port_failure_reason.h"
#include "serial/com_name_map.h"
#include "serial/serial_port.h"
#include "stop_signals.h"
#include "tracing_device.h"

using nlohmann::json;

namespace {

// Runs a command that works on the port opened here, with a client of its own.
PortOutcome RunOnOpenPort(PortRun& run, StreamStatusLine& status, PortOutcome (*command)(ModemRun&)) {
  const CtlRequest& request = run.request;
  PortOutcome o;
  TracingDevice::Sink trace;
  if (request.trace) trace = [&run](const std::string& text) { run.log.Line(run.prefix + text); };
  auto watched = std::make_unique<TracingDevice>(run.env.makeDevice(), trace);
  TracingDevice* line = watched.get();
  SerialPort port(run.port, std::move(watched));
  if (OpenForOperation(port, run.port, request.line, status) != 0) {
    SetOpenFailure(run, status, SerialOpenFailure{port.LastOpenErrorKind(), port.LastOpenError()}, o);
    return o;
  }
  ModemInfo info;
  {
    ModemClient client(port, info, status, *run.env.clock);
    client.SetStopRequest(run.env.stop);
    ModemRun m{run, client, info, status};
    o = command(m);
  }
  port.Close();
  if (o.error && port.DeviceGone()) {
    // The device went away under the command: its own failure text, then a line that
    // says why (the monitor's failure text says it already).
    o.error->code = "device_gone";
    o.error->exit = EXIT_FAILED;
    o.error->hint.clear();
    if (o.error->text != operation_texts::DEVICE_GONE) o.error->hint = ToUtf8(operation_texts::DEVICE_GONE);
  } else if (o.error && o.error->code == "no_answer") {
    const std::string settings = LineSettingsText(request.line);
    if (line->BytesReceived() == 0)
      o.error->hint =
          ToUtf8(ctl_texts::HINT_SILENT_LINE_PREFIX) + settings + ToUtf8(ctl_texts::HINT_SILENT_LINE_SUFFIX);
    else if (line->FramesReceived() == 0)
      o.error->hint = ToUtf8(ctl_texts::HINT_NO_FRAME_PREFIX) + settings + ToUtf8(ctl_texts::HINT_NO_FRAME_SUFFIX);
  }
  return o;
}

}  // namespace

void SetOpenFailure(PortRun& run, StreamStatusLine& status, const SerialOpenFailure& failure, PortOutcome& o) {
  const std::wstring text = PortOpenFailedText(run.port);
  status.SetText(text);
  status.ShowFailure();
  const std::optional<std::string> device = ResolvePortName(run.port);
  const std::string group =
      failure.kind == SerialErrorKind::AccessDenied && device ? DeviceGroupName(*device) : std::string();
  const std::string reason = PortFailureReason(run.port, failure, device, group);
  // With several ports the line starts with its port already ("COM3: ").
  status.Note(run.prefix.empty() ? reason : PortFailureReason(run.port, failure, device, group, false), true);
  o.error = CtlError{"port_open_failed", text, EXIT_NO_PORT, reason};
}

PortOutcome RunOnPort(PortRun& run) {
  const CtlRequest& request = run.request;
  const CommandEntry& entry = FindCommand(request.command);
  StreamStatusLine status(run.log, request.quiet, run.prefix);
  if (request.progressJson) status.UseJsonLines(CommandName(request.command), run.port);
  PortOutcome o = entry.onOwnPort ? entry.onOwnPort(run, status) : RunOnOpenPort(run, status, entry.onModem);
  FinishPortOutcome(run, status, o);
  return o;
}

void FinishPortOutcome(PortRun& run, StreamStatusLine& status, PortOutcome& o) {
  const CtlRequest& request = run.request;
  if (o.error && o.error->code != "port_open_failed" && run.env.stop && run.env.stop->Requested()) {
    // Ctrl-C or a request to terminate ended the command on its failure path (the port is
    // closed, its settings restored): its own failure text, the exit status of the signal.
    o.error->code = "stopped";
    o.error->exit = StopExitStatus(*run.env.stop);
    o.error->hint.clear();
    if (request.command == CtlCommand::Probe || request.command == CtlCommand::Monitor) {
      o.error->text = ctl_texts::STOPPED;
      status.SetText(ctl_texts::STOPPED);
    }
  }
  if (o.error) {
    o.exit = o.error->exit;
    if (o.error->code != "port_open_failed") {
      status.ShowFailure();
      if (!o.error->hint.empty()) status.Note(o.error->hint);
    }
  }
  json object = JsonHead(CommandName(request.command), !o.error, run.port);
  if (o.object.is_object()) object.update(o.object);
  if (o.error) object["error"] = ErrorJson(*o.error);
  o.object = object;
}
