// veskctl: the modem operations of the desktop tool from the command line.
#include <signal.h>

#include <cstdlib>
#include <iostream>

#include "cli_options.h"
#include "connection_defaults.h"
#include "ctl_commands.h"

namespace {

StopRequest g_stop;

void OnStopSignal(int) { g_stop.Request(); }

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
  env.stop = &g_stop;
  // Where `ports` looks for the details of the devices; tests point these at a fake tree.
  if (const char* root = std::getenv("VESKCTL_SYSFS_ROOT"); root && *root) env.detailsSources.sysRoot = root;
  if (const char* byId = std::getenv("VESKCTL_BY_ID_DIR"); byId && *byId) env.detailsSources.byIdDir = byId;
  return RunCtlRequest(*parsed.request, env);
}
