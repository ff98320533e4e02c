#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim_faults.h"
#include "sim_state.h"

// The identity given on the command line, so that several virtual modems differ; each value
// replaces the state file's. Written as `read` shows it.
struct SimIdentity {
  std::optional<std::string> serialNumber;                // --serial 100000002
  std::optional<std::array<uint8_t, 8>> mac;              // --mac 00:1b:c5:0c:60:00:00:02
  std::optional<std::array<uint8_t, 4>> softwareVersion;  // --software-version 1.4.2.17
  std::optional<uint8_t> hardwareVersion;                 // --hardware-version 12 (hex)
  std::optional<std::array<uint8_t, 6>> typeDesignation;  // --type-designation 2.04.1.001
};

// What vesksim was asked to do on its command line.
struct SimOptions {
  int comNumber = 1;
  std::string statePath;            // empty: $XDG_CONFIG_HOME/veskConfig/vesksim/modem-com<N>.json
  std::optional<bool> coordinator;  // --mode; otherwise the state file's mode
  std::optional<int> routerCount;   // --routers; otherwise the state file's table
  bool verbose = false;
  SimIdentity identity;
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

// Parsers of the identity options; each throws std::invalid_argument with a text that names
// the option and says what it takes.
std::string ParseSerialOption(const std::string& text);                      // nine printable ASCII
std::array<uint8_t, 8> ParseMacOption(const std::string& text);              // 8 bytes hex
std::array<uint8_t, 4> ParseSoftwareVersionOption(const std::string& text);  // 1.4.2.17
uint8_t ParseHardwareVersionOption(const std::string& text);                 // 12 (hex)
std::array<uint8_t, 6> ParseTypeDesignationOption(const std::string& text);  // 2.04.1.001

// Puts the identity given into `state` (a coordinator's own MAC is also the coordinator MAC of
// its network state).
void ApplySimIdentity(const SimIdentity& identity, SimState& state);
