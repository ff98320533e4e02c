// veskctl: the modem operations of the desktop tool from the command line.
#include <signal.h>

#include <iostream>

#include "cli_options.h"
#include "connection_defaults.h"
#include "ctl_commands.h"

namespace {

void OnStopSignal(int) { StopMonitor(); }

}  // namespace

int main(int argc, char** argv) {
  const ParseResult parsed = ParseCommandLine(argc, argv, StoredConnectionDefaults(), std::cout, std::cerr);
  if (!parsed.request) return parsed.exitCode;

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  CtlEnvironment env{std::cout, std::cerr};
  return RunCtlRequest(*parsed.request, env);
}
