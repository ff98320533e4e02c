// A command with no port named and none stored: the modem is searched for first.
#include <algorithm>

#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "port_failure_reason.h"
#include "port_search.h"
#include "stop_signals.h"

using nlohmann::json;

namespace {

// Puts ", " between names and nothing before the first: {COM3, COM5} gives "COM3, COM5", and an
// empty list gives an empty string.
std::wstring JoinPorts(const std::vector<std::wstring>& ports) {
  std::wstring text;
  for (const std::wstring& port : ports) text += (text.empty() ? L"" : L", ") + port;
  return text;
}

// What the search looked at, in the order it did, and where a modem answered.
json SearchJson(const SearchResult& r) {
  json ports = json::array();
  // The ports come in the order the search probed them, not the order they were listed.
  for (const PortProbe& p : r.probed) ports.push_back(ToUtf8(p.port));
  json answered = json::array();
  for (const std::wstring& port : r.answered) answered.push_back(ToUtf8(port));
  return {{"ports", ports}, {"answered", answered}};
}

// The ports that could not be opened, each with the system's reason: the modem may be there.
void NoteUnopened(const SearchResult& r, StreamStatusLine& status) {
  for (const PortProbe& p : r.probed) {
    if (!p.result.openFailure) continue;
    // A device name is resolved for each unopened port. The group name is looked up only when
    // access was denied and a device was found; otherwise an empty string goes to
    // PortFailureReason.
    const std::optional<std::string> device = ResolvePortName(p.port);
    const bool denied = p.result.openFailure->kind == SerialErrorKind::AccessDenied;
    status.Note(PortFailureReason(p.port, *p.result.openFailure, device,
                                  denied && device ? DeviceGroupName(*device) : std::string()),
                true);
  }
}

// The failure is written as a JSON object only with --json; the text form is left to the status
// line. "search" is left out when `search` is null, as in the no-ports case. The error's exit code
// is returned either way.
int Refuse(const CtlRequest& request, CtlOutput& output, const CtlError& error, const json& search) {
  json j = JsonHead(CommandName(request.command), false);
  j["error"] = ErrorJson(error);
  if (!search.is_null()) j["search"] = search;
  if (request.json) output.Write(j.dump() + "\n");
  return error.exit;
}

}  // namespace

// Splits the ports into two waves, USB ports first and then the rest, and probes them in that
// order. The command runs only when exactly one port answered. A stop request, no answer, or
// several answers each end in a refusal that carries the search's JSON.
int RunWithSearch(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output, CtlLog& log) {
  const SearchWaves waves = SearchOrder(
      env.listPorts(), [&env](const std::string& device) { return ReadPortDetails(device, env.detailsSources); });
  StreamStatusLine status(log, request.quiet);
  if (request.progressJson) status.UseJsonLines(CommandName(request.command), {});
  // With no port in either wave there is nothing to search: the run ends with EXIT_NO_PORT and no
  // "search" object.
  if (waves.usb.empty() && waves.rest.empty()) {
    status.SetText(ctl_texts::NO_PORTS);
    status.ShowFailure();
    return Refuse(request, output, CtlError{"port_open_failed", ctl_texts::NO_PORTS, EXIT_NO_PORT, {}}, nullptr);
  }
  // Example: USB {COM3} and rest {COM1} give the prefix, "COM3", SEARCH_THEN, "COM1". SEARCH_THEN
  // is added only when both waves have ports.
  std::wstring looking = ctl_texts::SEARCH_START_PREFIX + JoinPorts(waves.usb);
  if (!waves.usb.empty() && !waves.rest.empty()) looking += ctl_texts::SEARCH_THEN;
  status.SetText(looking + JoinPorts(waves.rest));

  // Each port tries the settings asked for first; its tries go to the log only.
  const std::vector<LineSettings> order = ProbeOrderFrom(request.line);
  const SearchResult found = SearchModem(
      waves,
      [&](const std::wstring& port) {
        PortRun run{request, port, env, output, log, ToUtf8(port) + ": "};
        StreamStatusLine tries(log, true, run.prefix);
        // Each port gets its own PortRun, named by its prefix, and a budget of SEARCH_BUDGET_MS.
        // env.stop goes to both the probe and the search, so a stop request ends both.
        return ProbeLine(port, ProbeDevices(run), order, tries, *env.clock, env.stop, SEARCH_BUDGET_MS);
      },
      env.stop);
  const json search = SearchJson(found);

  // The stop is checked before the answers, so a search that was cut short is not reported as not
  // found. Its exit status comes from StopExitStatus.
  if (env.stop && env.stop->Requested()) {
    status.SetText(ctl_texts::STOPPED);
    status.ShowFailure();
    return Refuse(request, output, CtlError{"stopped", ctl_texts::STOPPED, StopExitStatus(*env.stop), {}}, search);
  }
  if (found.answered.empty()) {
    status.SetText(ctl_texts::SEARCH_NOT_FOUND);
    status.ShowFailure();
    // After the failure line, each port that could not be opened is noted with its reason, then
    // the hint is noted.
    NoteUnopened(found, status);
    status.Note(ToUtf8(ctl_texts::SEARCH_HINT));
    return Refuse(request, output,
                  CtlError{"no_answer", ctl_texts::SEARCH_NOT_FOUND, EXIT_FAILED, ToUtf8(ctl_texts::SEARCH_HINT)},
                  search);
  }
  if (found.answered.size() > 1) {
    // Which one was meant cannot be told: nothing is done on any of them.
    const std::wstring text =
        ctl_texts::SEARCH_SEVERAL_PREFIX + JoinPorts(found.answered) + ctl_texts::SEARCH_SEVERAL_SUFFIX;
    status.SetText(text);
    status.ShowFailure();
    return Refuse(request, output, CtlError{"several_modems", text, EXIT_FAILED, {}}, search);
  }

  // This assumes the answered port is among the probed ones, since the iterator is dereferenced
  // without checking it against end.
  const PortProbe& hit = *std::find_if(found.probed.begin(), found.probed.end(),
                                       [&](const PortProbe& p) { return p.port == found.answered.front(); });
  // The request is copied with its port and line settings replaced by what answered. The command
  // then runs as if those had been given on the command line.
  CtlRequest chosen = request;
  chosen.portName = hit.port;
  chosen.ports = {hit.port};
  chosen.line = *hit.result.useSettings;
  status.SetText(ctl_texts::SEARCH_FOUND_PREFIX + hit.port + L" (" + FromUtf8(LineSettingsText(chosen.line)) + L")");
  PortRun run{chosen, hit.port, env, output, log, {}};
  PortOutcome o;
  if (request.command == CtlCommand::Probe) {
    // The search was the probe.
    StreamStatusLine portStatus(log, request.quiet);
    if (request.progressJson) portStatus.UseJsonLines(CommandName(request.command), hit.port);
    // `namePort` is true here, so the printed options include -p with the port the search found.
    o = ProbeOutcome(run, portStatus, hit.result, true);
    FinishPortOutcome(run, portStatus, o);
  } else {
    o = RunOnPort(run);
  }
  // The search object is added to the command's own outcome, whichever command ran, before it is
  // printed with the chosen request.
  o.object["search"] = search;
  PrintOutcome(chosen, o, output, {});
  return o.exit;
}
