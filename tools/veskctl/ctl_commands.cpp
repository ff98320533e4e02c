#include "ctl_commands.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "output_format.h"
#include "port_failure_reason.h"
#include "protocol/event_listener.h"
#include "serial/com_name_map.h"
#include "serial/serial_port.h"
#include "stream_status_line.h"
#include "tracing_device.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_NO_PORT = 3;

// The listening flag of the running monitor, for StopMonitor.
std::atomic<std::atomic<int32_t>*> g_monitorFlag{nullptr};

void Print(std::ostream& out, const std::string& text) { out << text << std::flush; }
void PrintJson(std::ostream& out, const nlohmann::json& j) { out << j.dump() << std::endl; }

// The monitor window's event list, printed instead of shown: one line per event.
class PrintingEventSink : public EventSink {
 public:
  PrintingEventSink(std::ostream& out, bool json, std::optional<int> limit, std::atomic<int32_t>& listening)
      : m_out(out), m_json(json), m_limit(limit), m_listening(listening) {}
  void OnEvent(const EventRecord& record) override {
    const EventRowTexts texts = EventRowTextsOf(record);
    const EventRow row{texts.time, texts.kind, texts.description};
    if (m_json) PrintJson(m_out, EventRowJson(row));
    else Print(m_out, EventRowText(row));
    ++m_count;
    if (m_limit && m_count >= *m_limit) m_listening = 0;
  }

 private:
  std::ostream& m_out;
  bool m_json;
  std::optional<int> m_limit;
  std::atomic<int32_t>& m_listening;
  int m_count = 0;
};

int RunMonitor(const CtlRequest& request, ModemClient& client, CtlEnvironment& env) {
  client.SetStatus(operation_texts::MONITORING);
  PrintingEventSink sink(env.out, request.json, request.monitorCount, client.m_listening);
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread timer;
  if (request.monitorSeconds) {
    timer = std::thread([&] {
      std::unique_lock<std::mutex> lock(mutex);
      const auto limit = std::chrono::duration<double>(*request.monitorSeconds);
      if (!wake.wait_for(lock, limit, [&] { return done; })) client.m_listening = 0;
    });
  }
  g_monitorFlag = &client.m_listening;
  ListenForEvents(*client.m_port, client.m_listening, *client.m_clock, sink);
  g_monitorFlag = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  wake.notify_all();
  if (timer.joinable()) timer.join();
  return EXIT_OK;
}

int RunOperation(const CtlRequest& request, ModemClient& client, ModemInfo& info, CtlEnvironment& env) {
  const bool json = request.json;
  switch (request.command) {
    case CtlCommand::Read: {
      const int result = client.ReadDeviceInfo();
      if (result == 0) client.SetStatus(operation_texts::READ_DONE);
      if (json) PrintJson(env.out, DeviceInfoJson(info));
      else Print(env.out, DeviceInfoText(info));
      return result == 0 ? EXIT_OK : EXIT_FAILED;
    }
    case CtlCommand::Write: {
      if (client.ReadDeviceInfo() != 0) return EXIT_FAILED;
      const WriteValues& v = request.write;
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
      if (client.ValidateChanges() != 0 || client.WriteChanges() != 0) return EXIT_FAILED;
      client.SetStatus(operation_texts::WRITE_DONE);
      return EXIT_OK;
    }
    case CtlCommand::NetState: {
      const int result = client.ReadNetworkState();
      if (result == 0) client.SetStatus(operation_texts::READ_DONE);
      if (json) PrintJson(env.out, NetworkStateJson(info, result == 0));
      else Print(env.out, NetworkStateText(info, result == 0));
      return result == 0 ? EXIT_OK : EXIT_FAILED;
    }
    case CtlCommand::Table: {
      const int result = client.ReadInfoTable();
      if (result == 0) client.SetStatus(operation_texts::READ_DONE);
      if (json) PrintJson(env.out, RouterTableJson(info.m_routerTable));
      else Print(env.out, RouterTableText(info.m_routerTable));
      return result == 0 ? EXIT_OK : EXIT_FAILED;
    }
    case CtlCommand::TableClear: return client.ClearInfoTable() == 0 ? EXIT_OK : EXIT_FAILED;
    case CtlCommand::Exclude: return client.LeaveNet(request.serial1) == 0 ? EXIT_OK : EXIT_FAILED;
    case CtlCommand::BridgeOn:
    case CtlCommand::BridgeOff: {
      int code = 255;
      if (client.Bridge(request.serial1, request.serial2, code) != 0) return EXIT_FAILED;
      client.SetStatus(BridgeResultText(code));
      if (json) PrintJson(env.out, BridgeResultJson(code));
      else Print(env.out, ToUtf8(BridgeResultText(code)) + "\n");
      // The bridge is where it was asked to be only with the code of that state.
      const int expected = request.command == CtlCommand::BridgeOn ? 1 : 2;
      return code == expected ? EXIT_OK : EXIT_FAILED;
    }
    case CtlCommand::NetStart: {
      if (client.NetStart() != 0) return EXIT_FAILED;
      client.SetStatus(operation_texts::COMMAND_DONE);
      return EXIT_OK;
    }
    case CtlCommand::Monitor: return RunMonitor(request, client, env);
    case CtlCommand::Ports: break;
  }
  return EXIT_FAILED;
}

}  // namespace

void StopMonitor() {
  if (auto* flag = g_monitorFlag.load()) flag->store(0);
}

int RunCtlRequest(const CtlRequest& request, CtlEnvironment& env) {
  if (request.command == CtlCommand::Ports) {
    const auto ports = ListComPorts();
    if (request.json) PrintJson(env.out, PortsJson(ports));
    else Print(env.out, PortsText(ports));
    return EXIT_OK;
  }

  StreamStatusLine status(env.err, request.quiet);
  auto device = env.makeDevice();
  if (request.trace) device = std::make_unique<TracingDevice>(std::move(device), env.err);
  SerialPort port(request.portName, std::move(device));
  port.SetLineSettings(request.line);
  if (port.Open() != 0) {
    status.SetText(operation_texts::PORT_OPEN_FAILED_PREFIX + request.portName + operation_texts::PORT_OPEN_FAILED_SUFFIX);
    status.ShowFailure();
    env.err << PortFailureReason(request.portName, {port.LastOpenErrorKind(), port.LastOpenError()}) << std::endl;
    return EXIT_NO_PORT;
  }
  status.SetText(operation_texts::PORT_OPENED_PREFIX + request.portName + operation_texts::PORT_OPENED_SUFFIX);

  ModemInfo info;
  int exitCode = EXIT_FAILED;
  {
    ModemClient client(&port, &info, &status);
    exitCode = RunOperation(request, client, info, env);
  }
  port.Close();
  if (exitCode != EXIT_OK) status.ShowFailure();
  return exitCode;
}
