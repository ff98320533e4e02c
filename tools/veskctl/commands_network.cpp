// The network commands: its state, the coordinator's router table, excluding a router, the
// bridge mode and the network start.
#include "command_table.h"
#include "core/file_io.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "netmap/dot_writer.h"
#include "netmap/svg_writer.h"
#include "protocol/wire_payload.h"

namespace {

// Ends a command that has no result of its own: its closing text after a success (none when
// `doneText` is empty), its failure otherwise.
void Finish(ModemRun& m, PortOutcome& o, int result, const wchar_t* doneText) {
  if (result != 0)
    o.error = ModemFailure(m.status, m.client);
  else if (doneText)
    m.client.SetStatus(doneText);
}

}  // namespace

PortOutcome RunNetState(ModemRun& m) {
  PortOutcome o;
  const int result = m.client.ReadNetworkState();
  Finish(m, o, result, operation_texts::READ_DONE);
  o.object = NetworkStateJson(m.info, result == 0);
  o.text = NetworkStateText(m.info, result == 0);
  return o;
}

PortOutcome RunTable(ModemRun& m) {
  const CtlRequest& request = m.run.request;
  PortOutcome o;
  const int result = m.client.ReadInfoTable();
  Finish(m, o, result, operation_texts::READ_DONE);
  o.object = RouterTableJson(m.info.m_routerTable);
  if (request.tableFormat == TableFormat::Text || request.tableFormat == TableFormat::Json) {
    o.text = RouterTableText(m.info.m_routerTable);
    return o;
  }
  // No map of a table that was not read whole.
  if (result != 0) return o;
  const std::vector<RouterEntry>& routers = m.info.m_routerTable;
  std::string picture = request.tableFormat == TableFormat::Dot ? NetworkDot(routers) : NetworkSvg(routers);
  if (request.mapFile.empty()) {
    o.text = std::move(picture);
    return o;
  }
  std::string reason;
  if (!WriteFileAtomically(request.mapFile, picture, &reason)) {
    const std::wstring text = ctl_texts::MAP_FAILED_PREFIX + FromUtf8(request.mapFile) + L": " + FromUtf8(reason);
    m.status.SetText(text);
    o.error = CtlError{"file_write_failed", text, EXIT_FAILED, {}};
    return o;
  }
  m.status.SetText(ctl_texts::MAP_WRITTEN_PREFIX + FromUtf8(request.mapFile));
  return o;
}

PortOutcome RunTableClear(ModemRun& m) {
  PortOutcome o;
  Finish(m, o, m.client.ClearInfoTable(), nullptr);
  return o;
}

PortOutcome RunExclude(ModemRun& m) {
  PortOutcome o;
  o.object["router"] = ToUtf8(m.run.request.serial1);
  Finish(m, o, m.client.LeaveNet(m.run.request.serial1), nullptr);
  return o;
}

PortOutcome RunBridge(ModemRun& m) {
  const CtlRequest& request = m.run.request;
  PortOutcome o;
  int code = 255;
  o.object = {{"result", nullptr}, {"text", nullptr}};
  if (m.client.Bridge(request.serial1, request.serial2, code) != 0) {
    o.error = ModemFailure(m.status, m.client);
    return o;
  }
  m.client.SetStatus(BridgeResultText(code));
  o.object = BridgeResultJson(code);
  o.text = ToUtf8(BridgeResultText(code)) + "\n";
  // The bridge is where it was asked to be only with the code of that state.
  const int expected = request.command == CtlCommand::BridgeOn ? BRIDGE_RESULT_ON : BRIDGE_RESULT_OFF;
  if (code != expected) o.error = CtlError{"refused", BridgeResultText(code), EXIT_FAILED, {}};
  return o;
}

PortOutcome RunNetStart(ModemRun& m) {
  PortOutcome o;
  Finish(m, o, m.client.NetStart(), operation_texts::COMMAND_DONE);
  return o;
}
