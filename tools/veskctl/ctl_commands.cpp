#include "ctl_commands.h"

#include <algorithm>

#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"

using nlohmann::json;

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
  const CommandEntry& entry = FindCommand(request.command);
  if (entry.withoutPort) {
    exitCode = entry.withoutPort(request, env, output);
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
