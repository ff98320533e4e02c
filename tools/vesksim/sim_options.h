#pragma once
#include <optional>
#include <string>

#include "sim_faults.h"

// What vesksim was asked to do on its command line.
struct SimOptions {
  int comNumber = 1;
  std::string statePath;            // empty: $XDG_CONFIG_HOME/veskConfig/vesksim/modem-com<N>.json
  std::optional<bool> coordinator;  // --mode; otherwise the state file's mode
  std::optional<int> routerCount;   // --routers; otherwise the state file's table
  bool verbose = false;
  SimFaults faults;
};

// Parses the command line. Returns the exit code when the program should end at once
// (help shown: 0; bad usage: 2, with the reason on stderr), nothing to go on.
std::optional<int> ParseSimOptions(int argc, const char* const* argv, SimOptions& options);

// Value parsers of the options, exposed for tests; each throws std::invalid_argument.
uint8_t ParseByteValue(const std::string& text);                         // 138, 0x8A
SimEvent ParseSimEvent(const std::string& text);                         // start:16, error:8
std::pair<uint8_t, SimEvent> ParseEventBefore(const std::string& text);  // 0x0A:start:16
void ParseLeaveResult(const std::string& text, SimFaults& faults);       // 1,2  or  0x22
