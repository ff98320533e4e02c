#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "serial/line_settings.h"
#include "value_parsing.h"

enum class CtlCommand { Ports, Read, Write, NetState, Table, TableClear, Exclude, BridgeOn, BridgeOff, NetStart, Monitor };

// The connection used when the command line names none: the desktop tool's last choices.
struct ConnectionDefaults {
  std::string port = "COM1";
  std::string baud = "115200";
  std::string parity = "none";
  std::string dataBits = "8";
  std::string stopBits = "1";
};

// One run of veskctl, every value checked and converted.
struct CtlRequest {
  CtlCommand command = CtlCommand::Read;
  std::wstring portName;
  LineSettings line;
  bool quiet = false;
  bool trace = false;
  bool json = false;
  WriteValues write;
  std::wstring serial1;  // exclude SERIAL; bridge-on COORD ROUTER; bridge-off COORD
  std::wstring serial2;
  std::optional<int> monitorCount;
  std::optional<double> monitorSeconds;
};

// Either a request to run, or the exit code to end with at once (0 after --help,
// 2 after bad usage or an invalid value, with the reason written to `err`).
struct ParseResult {
  std::optional<CtlRequest> request;
  int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, const char* const* argv, const ConnectionDefaults& defaults,
                             std::ostream& out, std::ostream& err);
