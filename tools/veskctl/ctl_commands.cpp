#include "ctl_commands.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/text_convert.h"
#include "ctl_output.h"
#include "ctl_texts.h"
#include "modem/modem_client.h"
#include "modem/modem_texts.h"
#include "modem/operation_texts.h"
#include "modem/port_codes.h"
#include "output_format.h"
#include "port_failure_reason.h"
#include "probe.h"
#include "profile_file.h"
#include "protocol/code_texts.h"
#include "protocol/event_listener.h"
#include "protocol/protocol_texts.h"
#include "serial/com_name_map.h"
#include "serial/serial_port.h"
#include "stop_signals.h"
#include "stream_status_line.h"
#include "tracing_device.h"
#include "utc_offset.h"
#include "value_parsing.h"

using nlohmann::json;

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_PORT = 3;

// How often a monitor looks at its deadline.
constexpr auto MONITOR_WATCH_STEP = std::chrono::milliseconds(100);

constexpr const char* HINT_SILENT_LINE =
    "hint: nothing came back at %s: check the modem's power and cable, and its line rate "
    "(veskctl probe finds the rate)";
constexpr const char* HINT_NO_FRAME =
    "hint: bytes came back at %s but no whole frame: the line settings may not be the modem's "
    "(veskctl probe finds them)";

// What one port's run gives: its exit status, its JSON object and its text for stdout.
struct PortOutcome {
  int exit = EXIT_OK;
  json object;
  std::string text;
  std::optional<CtlError> error;
};

// One port's run.
struct PortRun {
  const CtlRequest& request;
  std::wstring port;
  CtlEnvironment& env;
  CtlOutput& output;
  CtlLog& log;
  std::string prefix;  // "COM3: " with several ports, else empty
};

std::string Format(const char* pattern, const std::string& value) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, value.c_str());
  return text;
}

// The failure of a modem command from what it left: the status line's text and the client.
CtlError ModemFailure(const StreamStatusLine& status, const ModemClient& client) {
  CtlError error;
  error.text = status.Last();
  if (client.m_waitEndedByDeviceError)
    error.code = "device_error";
  else if (error.text == protocol_texts::WRITE_FAILED)
    error.code = "write_failed";
  else if (error.text.rfind(ctl_texts::NO_ANSWER_PREFIX, 0) == 0)
    error.code = "no_answer";
  else
    error.code = "refused";
  return error;
}

// --- monitor ----------------------------------------------------------------------------

// The monitor window's event list, printed instead of shown: one line per event.
class PrintingEventSink : public EventSink {
 public:
  PrintingEventSink(PortRun& run, std::atomic<int32_t>& listening) : m_run(run), m_listening(listening) {}
  void OnEvent(const EventRecord& record) override {
    std::string line;
    if (m_run.request.json) {
      json j = JsonHead("monitor", true, m_run.port);
      j.update(EventJson(record, LocalUtcOffsetMinutes()));
      line = j.dump() + "\n";
    } else {
      line = m_run.prefix + EventText(record);
    }
    ++m_count;
    const bool limitReached = m_run.request.monitorCount && m_count >= *m_run.request.monitorCount;
    if (!m_run.output.Write(line) || limitReached) m_listening = 0;
  }

 private:
  PortRun& m_run;
  std::atomic<int32_t>& m_listening;
  int m_count = 0;
};

PortOutcome RunMonitor(PortRun& run, ModemClient& client) {
  client.SetStatus(operation_texts::MONITORING);
  PrintingEventSink sink(run, client.m_listening);
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  // Watches the deadline; the listener sees its flag, and the stop request, at its next read.
  std::thread watcher([&] {
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    const auto end = run.request.monitorSeconds
                         ? start + std::chrono::duration_cast<Steady::duration>(
                                       std::chrono::duration<double>(*run.request.monitorSeconds))
                         : Steady::time_point::max();
    std::unique_lock<std::mutex> lock(mutex);
    while (!wake.wait_for(lock, MONITOR_WATCH_STEP, [&] { return done; })) {
      if (Steady::now() >= end) {
        client.m_listening = 0;
      }
    }
  });
  const bool deviceGone = ListenForEvents(client.m_port, client.m_listening, client.m_clock, sink, run.env.stop) == 1;
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  wake.notify_all();
  watcher.join();
  PortOutcome o;
  if (run.env.stop && run.env.stop->Requested()) {
    o.error = CtlError{"stopped", ctl_texts::STOPPED, EXIT_FAILED, {}};
  } else if (deviceGone) {
    client.SetStatus(operation_texts::DEVICE_GONE);
    o.error = CtlError{"device_gone", operation_texts::DEVICE_GONE, EXIT_FAILED, {}};
  }
  return o;
}

// --- write ------------------------------------------------------------------------------

std::string UartText(int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t timeout) {
  std::string text;
  const std::vector<uint8_t> codes{static_cast<uint8_t>(baud), static_cast<uint8_t>(dataBits),
                                   static_cast<uint8_t>(parity), static_cast<uint8_t>(stopBits)};
  if (auto line = LineSettingsOfModemCodes(codes))
    text = LineSettingsText(*line);
  else
    text = "?";
  return text + ", " + std::to_string(timeout) + " мс";
}

// The groups a write changes, as JSON ({"panId": {"from":..,"to":..}, ...}) and as text lines.
void DescribeChanges(const ModemInfo& info, json* changes, std::string* text) {
  *changes = json::object();
  auto line = [&](const wchar_t* label, const std::string& from, const std::string& to) {
    *text += ToUtf8(label) + ": " + from + " -> " + to + "\n";
  };
  auto hex4 = [](int32_t v) {
    char t[8];
    std::snprintf(t, sizeof t, "%04x", static_cast<unsigned>(v) & 0xFFFF);
    return std::string(t);
  };
  if (info.m_channelListState & STATE_CHANGED) {
    const auto from = static_cast<uint32_t>(info.m_deviceChannelList), to = static_cast<uint32_t>(info.m_channelList);
    (*changes)["channels"] = {{"from", ChannelsOfMask(from)}, {"to", ChannelsOfMask(to)}};
    line(ctl_texts::LABEL_CHANNELS, ChannelListText(from), ChannelListText(to));
  }
  if (info.m_panIdState & STATE_CHANGED) {
    (*changes)["panId"] = {{"from", hex4(info.m_devicePanId)}, {"to", hex4(info.m_panId)}};
    line(ctl_texts::LABEL_PAN_ID, hex4(info.m_devicePanId), hex4(info.m_panId));
  }
  if (info.m_portSettingsState & STATE_CHANGED) {
    (*changes)["uart"] = {{"from", UartJson(info.m_devicePortBaud, info.m_devicePortParity, info.m_devicePortStopBits,
                                            info.m_devicePortDataBits, info.m_devicePortTimeout)},
                          {"to", UartJson(info.m_portBaud, info.m_portParity, info.m_portStopBits, info.m_portDataBits,
                                          info.m_portTimeout)}};
    line(ctl_texts::LABEL_INTERFACE,
         UartText(info.m_devicePortBaud, info.m_devicePortParity, info.m_devicePortStopBits, info.m_devicePortDataBits,
                  info.m_devicePortTimeout),
         UartText(info.m_portBaud, info.m_portParity, info.m_portStopBits, info.m_portDataBits, info.m_portTimeout));
  }
}

void ApplyWriteValues(const WriteValues& v, ModemInfo& info) {
  // The values go into the record the way the form's edits do: value first, then the mark.
  if (v.channelMask) {
    info.m_channelList = *v.channelMask;
    info.MarkChannelListEdited();
  }
  if (v.panId) {
    info.m_panId = *v.panId;
    info.MarkPanIdEdited();
  }
  if (v.HasInterface()) {
    if (v.baudCode) info.m_portBaud = *v.baudCode;
    if (v.parityCode) info.m_portParity = *v.parityCode;
    if (v.stopBitsCode) info.m_portStopBits = *v.stopBitsCode;
    if (v.dataBitsCode) info.m_portDataBits = *v.dataBitsCode;
    if (v.timeoutMs) info.m_portTimeout = *v.timeoutMs;
    info.MarkPortSettingsEdited();
  }
}

PortOutcome RunWrite(PortRun& run, ModemClient& client, ModemInfo& info, StreamStatusLine& status) {
  PortOutcome o;
  const CtlRequest& request = run.request;
  o.object["dryRun"] = request.dryRun;
  o.object["changed"] = false;
  if (client.ReadDeviceInfo() != 0) {
    o.object["serialNumber"] = info.m_serialNumber.empty() ? json(nullptr) : json(ToUtf8(info.m_serialNumber));
    o.error = ModemFailure(status, client);
    return o;
  }
  o.object["serialNumber"] = ToUtf8(info.m_serialNumber);
  const WriteValues& v = request.write;
  if (v.profileSerial && *v.profileSerial != info.m_serialNumber && !request.anyModem) {
    const std::wstring text = ctl_texts::WRONG_MODEM_PREFIX + *v.profileSerial + ctl_texts::WRONG_MODEM_MIDDLE +
                              info.m_serialNumber + ctl_texts::WRONG_MODEM_SUFFIX;
    status.SetText(text);
    o.error = CtlError{"wrong_modem", text, EXIT_FAILED, {}};
    return o;
  }
  ApplyWriteValues(v, info);
  json changes;
  DescribeChanges(info, &changes, &o.text);
  o.object["changes"] = changes;
  if (request.dryRun) {
    status.SetText(changes.empty() ? ctl_texts::DRY_RUN_NO_CHANGES : ctl_texts::DRY_RUN_NOTHING_SENT);
    return o;
  }
  if (client.ValidateChanges() != 0) {
    o.error = CtlError{"invalid_value", status.Last(), EXIT_FAILED, {}};
    return o;
  }
  if (changes.empty()) {
    // The modem holds these values already: the plan says so and sends nothing. Running the
    // same provisioning twice is no failure. The client's own pass over the unchanged form
    // sends nothing either; its result says only that.
    (void)client.WriteChanges();
    return o;
  }
  if (client.WriteChanges() != 0) {
    o.error = ModemFailure(status, client);
    return o;
  }
  client.SetStatus(operation_texts::WRITE_DONE);
  o.object["changed"] = true;
  if (changes.contains("uart")) {
    const std::vector<uint8_t> codes{static_cast<uint8_t>(info.m_portBaud), static_cast<uint8_t>(info.m_portDataBits),
                                     static_cast<uint8_t>(info.m_portParity),
                                     static_cast<uint8_t>(info.m_portStopBits)};
    if (auto line = LineSettingsOfModemCodes(codes)) {
      json reach = LineSettingsJson(*line);
      reach["options"] = LineOptions(*line);
      o.object["reach"] = reach;
      o.text += ToUtf8(ctl_texts::LABEL_REACH) + ": " + LineOptions(*line) + "\n";
    }
  }
  return o;
}

// --- backup -----------------------------------------------------------------------------

PortOutcome RunBackup(PortRun& run, ModemClient& client, ModemInfo& info, StreamStatusLine& status) {
  PortOutcome o;
  const int result = client.ReadDeviceInfo();
  o.object = DeviceInfoJson(info);
  o.object["file"] = run.request.backupFile;
  if (result != 0) {
    o.error = ModemFailure(status, client);
    return o;
  }
  std::string reason;
  if (!WriteFileAtomically(run.request.backupFile, ProfileText(info), &reason)) {
    const std::wstring text =
        ctl_texts::BACKUP_FAILED_PREFIX + FromUtf8(run.request.backupFile) + L": " + FromUtf8(reason);
    status.SetText(text);
    o.error = CtlError{"file_write_failed", text, EXIT_FAILED, {}};
    return o;
  }
  status.SetText(ctl_texts::BACKUP_WRITTEN_PREFIX + FromUtf8(run.request.backupFile));
  o.text = DeviceInfoText(info);
  return o;
}

// --- one command on an open port ---------------------------------------------------------

PortOutcome RunOperation(PortRun& run, ModemClient& client, ModemInfo& info, StreamStatusLine& status) {
  const CtlRequest& request = run.request;
  PortOutcome o;
  auto finish = [&](int result, const std::wstring& doneText) {
    if (result == 0 && !doneText.empty()) client.SetStatus(doneText);
    if (result != 0) o.error = ModemFailure(status, client);
  };
  switch (request.command) {
    case CtlCommand::Read: {
      const int result = client.ReadDeviceInfo();
      finish(result, operation_texts::READ_DONE);
      o.object = DeviceInfoJson(info);
      o.text = DeviceInfoText(info);
      return o;
    }
    case CtlCommand::Backup: return RunBackup(run, client, info, status);
    case CtlCommand::Write: return RunWrite(run, client, info, status);
    case CtlCommand::NetState: {
      const int result = client.ReadNetworkState();
      finish(result, operation_texts::READ_DONE);
      o.object = NetworkStateJson(info, result == 0);
      o.text = NetworkStateText(info, result == 0);
      return o;
    }
    case CtlCommand::Table: {
      const int result = client.ReadInfoTable();
      finish(result, operation_texts::READ_DONE);
      o.object = RouterTableJson(info.m_routerTable);
      o.text = RouterTableText(info.m_routerTable);
      return o;
    }
    case CtlCommand::TableClear: finish(client.ClearInfoTable(), L""); return o;
    case CtlCommand::Exclude:
      o.object["router"] = ToUtf8(request.serial1);
      finish(client.LeaveNet(request.serial1), L"");
      return o;
    case CtlCommand::BridgeOn:
    case CtlCommand::BridgeOff: {
      int code = 255;
      o.object = {{"result", nullptr}, {"text", nullptr}};
      if (client.Bridge(request.serial1, request.serial2, code) != 0) {
        o.error = ModemFailure(status, client);
        return o;
      }
      client.SetStatus(BridgeResultText(code));
      o.object = BridgeResultJson(code);
      o.text = ToUtf8(BridgeResultText(code)) + "\n";
      // The bridge is where it was asked to be only with the code of that state.
      const int expected = request.command == CtlCommand::BridgeOn ? BRIDGE_RESULT_ON : BRIDGE_RESULT_OFF;
      if (code != expected) o.error = CtlError{"refused", BridgeResultText(code), EXIT_FAILED, {}};
      return o;
    }
    case CtlCommand::NetStart: finish(client.NetStart(), operation_texts::COMMAND_DONE); return o;
    case CtlCommand::Monitor: return RunMonitor(run, client);
    case CtlCommand::Ports:
    case CtlCommand::Probe: break;
  }
  return o;
}

// --- port open failure ----

void OpenFailure(PortRun& run, StreamStatusLine& status, const SerialOpenFailure& failure, PortOutcome& o) {
  const std::wstring text =
      operation_texts::PORT_OPEN_FAILED_PREFIX + run.port + operation_texts::PORT_OPEN_FAILED_SUFFIX;
  status.SetText(text);
  status.ShowFailure();
  const std::optional<std::string> device = ResolvePortName(run.port);
  const std::string reason = PortFailureReason(
      run.port, failure, device,
      failure.kind == SerialErrorKind::AccessDenied && device ? DeviceGroupName(*device) : std::string());
  status.Note(reason, true);
  o.error = CtlError{"port_open_failed", text, EXIT_NO_PORT, reason};
}

// --- probe ------------------------------------------------------------------------------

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
    OpenFailure(run, status, *r.openFailure, o);
    return o;
  }
  if (!r.answeredAt) {
    o.error = CtlError{"no_answer", ctl_texts::PROBE_NOT_FOUND, EXIT_FAILED, {}};
    return o;
  }
  if (r.uartCodes) {
    const auto& c = *r.uartCodes;
    o.object["uart"] = UartJson(c[0], c[2], c[3], c[1], c[4]);
  }
  const std::string options = LineOptions(*r.useSettings);
  o.object["options"] = options;
  o.text = ToUtf8(ctl_texts::LABEL_ANSWERED_AT) + ": " + LineSettingsText(*r.answeredAt) + "\n";
  if (r.uartCodes) {
    const auto& c = *r.uartCodes;
    o.text += ToUtf8(ctl_texts::LABEL_INTERFACE) + ": " + UartText(c[0], c[2], c[3], c[1], c[4]) + "\n";
  }
  o.text += ToUtf8(ctl_texts::LABEL_USE_OPTIONS) + ": " + options + "\n";
  return o;
}

// --- one port ---------------------------------------------------------------------------

PortOutcome RunOnPort(PortRun& run) {
  const CtlRequest& request = run.request;
  StreamStatusLine status(run.log, request.quiet, run.prefix);
  PortOutcome o;
  if (request.command == CtlCommand::Probe) {
    o = RunProbe(run, status);
  } else {
    TracingDevice::Sink trace;
    if (request.trace) trace = [&run](const std::string& line) { run.log.Line(run.prefix + line); };
    auto watched = std::make_unique<TracingDevice>(run.env.makeDevice(), trace);
    TracingDevice* line = watched.get();
    SerialPort port(run.port, std::move(watched));
    port.SetLineSettings(request.line);
    if (port.Open() != 0) {
      OpenFailure(run, status, SerialOpenFailure{port.LastOpenErrorKind(), port.LastOpenError()}, o);
    } else {
      status.SetText(operation_texts::PORT_OPENED_PREFIX + run.port + operation_texts::PORT_OPENED_SUFFIX);
      ModemInfo info;
      {
        ModemClient client(port, info, status, *run.env.clock);
        client.m_stop = run.env.stop;
        o = RunOperation(run, client, info, status);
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
          o.error->hint = Format(HINT_SILENT_LINE, settings);
        else if (line->FramesReceived() == 0)
          o.error->hint = Format(HINT_NO_FRAME, settings);
      }
    }
  }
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
  return o;
}

// --- ports ------------------------------------------------------------------------------

int RunPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output) {
  std::vector<PortListing> listing;
  for (const ComPortEntry& port : env.listPorts())
    listing.push_back({port, ReadPortDetails(port.device, env.detailsSources)});
  if (request.json) {
    json j = JsonHead("ports", true);
    j.update(PortsJson(listing));
    output.Write(j.dump() + "\n");
  } else {
    output.Write(PortsText(listing));
  }
  return EXIT_OK;
}

// --- several ports ----------------------------------------------------------------------

void PrintOutcome(const CtlRequest& request, const PortOutcome& o, CtlOutput& output, const std::wstring& header) {
  // A monitor has printed its events as they came.
  if (request.command == CtlCommand::Monitor && !o.error) return;
  if (request.json) {
    output.Write(o.object.dump() + "\n");
  } else {
    std::string text = header.empty() ? std::string() : "[" + ToUtf8(header) + "]\n";
    output.Write(text + o.text);
  }
}

int RunSeveralPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output, CtlLog& log) {
  std::vector<std::wstring> ports = request.ports;
  if (request.allPorts) {
    ports.clear();
    for (const ComPortEntry& entry : env.listPorts()) ports.push_back(entry.name);
  }
  const std::string command = CommandName(request.command);
  if (ports.empty()) {
    const std::wstring text = L"нет ни одного последовательного порта (veskctl ports)";
    log.Line(ToUtf8(text));
    json j = JsonHead(command, false);
    j["error"] = ErrorJson(CtlError{"port_open_failed", text, EXIT_NO_PORT, {}});
    if (request.json) output.Write(j.dump() + "\n");
    return EXIT_NO_PORT;
  }
  std::vector<PortOutcome> outcomes(ports.size());
  std::vector<bool> started(ports.size(), false);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < ports.size(); ++i) {
    if (env.stop && env.stop->Requested()) break;
    started[i] = true;
    threads.emplace_back([&, i] {
      PortRun run{request, ports[i], env, output, log, ToUtf8(ports[i]) + ": "};
      outcomes[i] = RunOnPort(run);
      PrintOutcome(request, outcomes[i], output, ports[i]);
    });
  }
  for (auto& t : threads) t.join();

  int worst = EXIT_OK;
  json results = json::array();
  std::string text;
  for (size_t i = 0; i < ports.size(); ++i) {
    json r = {{"port", ToUtf8(ports[i])}};
    if (!started[i]) {
      r["ok"] = false;
      r["exit"] = EXIT_FAILED;
      r["error"] = "not_started";
      worst = std::max(worst, EXIT_FAILED);
      text += ToUtf8(ports[i]) + ": -\n";
    } else {
      const PortOutcome& o = outcomes[i];
      worst = std::max(worst, o.exit);
      r["ok"] = o.exit == EXIT_OK;
      r["exit"] = o.exit;
      r["error"] = o.error ? json(o.error->code) : json(nullptr);
      text +=
          ToUtf8(ports[i]) + ": " +
          (o.error ? ToUtf8(ctl_texts::SUMMARY_FAILED) + " (" + std::to_string(o.exit) + "): " + ToUtf8(o.error->text)
                   : ToUtf8(ctl_texts::SUMMARY_OK)) +
          "\n";
    }
    results.push_back(r);
  }
  if (request.json) {
    json summary = JsonHead(command, worst == EXIT_OK);
    summary["summary"] = true;
    summary["exit"] = worst;
    summary["ports"] = results;
    output.Write(summary.dump() + "\n");
  } else {
    output.Write(text);
  }
  return worst;
}

}  // namespace

int RunCtlRequest(const CtlRequest& request, CtlEnvironment& env) {
  CtlOutput output(env.out);
  CtlLog log(env.err);
  if (!request.logFile.empty()) {
    std::string reason;
    if (!log.OpenFile(request.logFile, &reason)) {
      const std::wstring text = ctl_texts::LOG_FAILED_PREFIX + FromUtf8(request.logFile) + L": " + FromUtf8(reason);
      log.Line(ToUtf8(text));
      if (request.json) {
        json j = JsonHead(CommandName(request.command), false);
        j["error"] = ErrorJson(CtlError{"invalid_value", text, EXIT_USAGE, {}});
        output.Write(j.dump() + "\n");
      }
      return EXIT_USAGE;
    }
  }

  int exitCode = EXIT_OK;
  if (request.command == CtlCommand::Ports) {
    exitCode = RunPorts(request, env, output);
  } else if (request.SeveralPorts()) {
    exitCode = RunSeveralPorts(request, env, output, log);
  } else {
    PortRun run{request, request.portName, env, output, log, {}};
    const PortOutcome o = RunOnPort(run);
    PrintOutcome(request, o, output, {});
    exitCode = o.exit;
  }
  if (output.Failed()) {
    log.Line(ToUtf8(ctl_texts::OUTPUT_FAILED) + ": " + output.FailureReason());
    return std::max(exitCode, EXIT_FAILED);
  }
  return exitCode;
}
