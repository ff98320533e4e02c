// veskctl: the modem operations of the desktop tool from the command line.
#include <cstdlib>
#include <iostream>

#include "cli_options.h"
#include "connection_defaults.h"
#include "ctl_commands.h"
#include "process_setup.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  UseUtf8Console();
  std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  const ParseResult parsed = ParseCommandLine(static_cast<int>(arguments.size()), pointers.data(),
                                              StoredConnectionDefaults(), std::cout, std::cerr);
  if (!parsed.request) return parsed.exitCode;

  static StopRequest stop;
  InstallStopSignals(stop);

  CtlEnvironment env{std::cout, std::cerr};
  env.stop = &stop;
  // Where `ports` looks for the details of the devices; tests point these at a fake tree.
  if (const char* root = std::getenv("VESKCTL_SYSFS_ROOT"); root && *root) env.detailsSources.sysRoot = root;
  if (const char* byId = std::getenv("VESKCTL_BY_ID_DIR"); byId && *byId) env.detailsSources.byIdDir = byId;
  return RunCtlRequest(*parsed.request, env);
}
