#include "ctl_commands.h"

#include <algorithm>
#include <memory>

#include "append_file.h"
#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "stop_signals.h"

using nlohmann::json;

int RunCtlRequest(const CtlRequest& request, CtlEnvironment& env) {
  CtlOutput output(env.out);
  CtlLog log(env.err);
  // A file that cannot be opened is refused before any port is opened.
  const auto refuse = [&](const std::wstring& text) {
    log.Line(ToUtf8(text));
    if (request.json) {
      json j = JsonHead(CommandName(request.command), false);
      j["error"] = ErrorJson(CtlError{"invalid_value", text, EXIT_USAGE, {}});
      output.Write(j.dump() + "\n");
    }
    return EXIT_USAGE;
  };
  std::string reason;
  if (!request.logFile.empty() && !log.OpenFile(request.logFile, &reason))
    return refuse(ctl_texts::LOG_FAILED_PREFIX + FromUtf8(request.logFile) + L": " + FromUtf8(reason));
  // monitor --output: a hang-up signal reopens the file (log rotation) instead of stopping. The
  // signal thread may still be in the reopening as this run returns: it holds the file too.
  const auto monitorOutput = std::make_shared<AppendFile>();
  const bool withOutput = request.command == CtlCommand::Monitor && !request.monitorOutput.empty();
  if (withOutput) {
    if (!monitorOutput->Open(request.monitorOutput, &reason))
      return refuse(ctl_texts::MONITOR_OUTPUT_FAILED_PREFIX + FromUtf8(request.monitorOutput) + L": " +
                    FromUtf8(reason));
    env.monitorOutput = monitorOutput.get();
    TakeHangUpSignal([monitorOutput] { monitorOutput->Reopen(); });
  }
  struct HangUpGiveBack {
    bool taken;
    ~HangUpGiveBack() {
      if (taken) TakeHangUpSignal({});
    }
  } giveBack{withOutput};

  int exitCode = EXIT_OK;
  const CommandEntry& entry = FindCommand(request.command);
  if (entry.withoutPort) {
    exitCode = entry.withoutPort(request, env, output);
  } else if (request.searchPort) {
    exitCode = RunWithSearch(request, env, output, log);
  } else if (request.SeveralPorts()) {
    exitCode = RunOnSeveralPorts(request, env, output, log);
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
