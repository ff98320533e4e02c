// Several ports at once: one thread and one run per port, each result printed as it comes,
// then the summary of all.
#include <algorithm>
#include <thread>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "port_run.h"
#include "port_search.h"

using nlohmann::json;

void PrintOutcome(const CtlRequest& request, const PortOutcome& o, CtlOutput& output, const std::wstring& header) {
  // A monitor has printed its events as they came; a failure with no result (a read that
  // failed) has said all in its failure text.
  if (request.command == CtlCommand::Monitor && !o.error) return;
  if (!request.json && o.error && o.text.empty()) return;
  if (request.json) {
    output.Write(o.object.dump() + "\n");
  } else {
    std::string text;
    if (!header.empty()) {  // appended piece by piece: GCC 12's -Wrestrict false alarm otherwise
      text += '[';
      text += ToUtf8(header);
      text += "]\n";
    }
    output.Write(text + o.text);
  }
}

int RunOnSeveralPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output, CtlLog& log) {
  std::vector<std::wstring> ports = request.ports;
  if (request.allPorts) {
    // The USB serial adapters first, as the search looks at them.
    const SearchWaves waves = SearchOrder(
        env.listPorts(), [&env](const std::string& device) { return ReadPortDetails(device, env.detailsSources); });
    ports = waves.usb;
    ports.insert(ports.end(), waves.rest.begin(), waves.rest.end());
  }
  const std::string command = CommandName(request.command);
  if (ports.empty()) {
    const std::wstring text = ctl_texts::NO_PORTS;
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
