#pragma once
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "serial/line_settings.h"
#include "value_parsing.h"

enum class CtlCommand {
  Ports,
  Read,
  Write,
  NetState,
  Table,
  TableClear,
  Exclude,
  BridgeOn,
  BridgeOff,
  NetStart,
  Monitor,
  Probe,
  Backup
};

// What `table` prints: its rows as text or JSON, or the network map as a Graphviz graph or an
// SVG picture (--format).
enum class TableFormat { Text, Json, Dot, Svg };

// The name of a command on the command line ("net-state").
const char* CommandName(CtlCommand command);

// The connection used when the command line names none (see connection_defaults.h).
struct ConnectionDefaults {
  std::string port;  // empty: none stored, the modem is searched for (port_search.h)
  std::string baud = "115200";
  std::string parity = "none";
  std::string dataBits = "8";
  std::string stopBits = "1";
  // Where the rate came from, for the message when it is refused: the option's name, or the
  // environment variable's.
  std::string baudOrigin = "--baud";
};

// One run of veskctl, every value checked and converted.
struct CtlRequest {
  CtlCommand command = CtlCommand::Read;
  std::wstring portName;            // the first (or only) port
  std::vector<std::wstring> ports;  // every port named, in the order given
  bool allPorts = false;            // --all-ports: every port of the COM-name map
  bool searchPort = false;          // no port named and none stored: the modem is searched for
  LineSettings line;
  bool quiet = false;
  bool trace = false;
  bool json = false;
  bool progressJson = false;  // --progress json: the status texts as JSON lines on stderr
  std::string logFile;
  WriteValues write;
  bool dryRun = false;
  bool anyModem = false;
  std::string backupFile;
  std::wstring serial1;  // exclude SERIAL; bridge-on COORD ROUTER; bridge-off COORD
  std::wstring serial2;
  std::optional<int> monitorCount;
  std::optional<double> monitorSeconds;
  TableFormat tableFormat = TableFormat::Text;
  std::string mapFile;        // table --format dot|svg FILE, --svg FILE: the picture goes there
  std::string monitorOutput;  // monitor --output FILE

  // Several ports at once.
  bool SeveralPorts() const { return allPorts || ports.size() > 1; }
};

// Either a request to run, or the exit code to end with at once (0 after --help, 2 after bad
// usage or an invalid value, with the reason written to `err`, and with --json also as a
// JSON object on `out`).
struct ParseResult {
  std::optional<CtlRequest> request;
  int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, const char* const* argv, const ConnectionDefaults& defaults, std::ostream& out,
                             std::ostream& err);

// What --version --json prints: {"schema":1,"command":"version","ok":true,"tool":"veskctl",
// "version":"1.2.3"}.
nlohmann::json VersionJson();

// The known command nearest to a mistyped one ("raed" -> "read"); empty when none is near.
std::string NearestCommand(const std::string& typed);
