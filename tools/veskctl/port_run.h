#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ctl_commands.h"
#include "ctl_output.h"
#include "output_format.h"
#include "stream_status_line.h"

class ModemClient;
struct ModemInfo;

// Exit statuses of veskctl (see RunCtlRequest).
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_NO_PORT = 3;

// What one port's run gives: its exit status, its JSON object and its text for stdout.
struct PortOutcome {
  int exit = EXIT_OK;
  nlohmann::json object;
  std::string text;
  std::optional<CtlError> error;
};

// One port's run of the request.
struct PortRun {
  const CtlRequest& request;
  std::wstring port;
  CtlEnvironment& env;
  CtlOutput& output;
  CtlLog& log;
  std::string prefix;  // "COM3: " with several ports, else empty
};

// A command on the open port of its run: the client and the record of the modem behind it,
// the status line the client writes to.
struct ModemRun {
  PortRun& run;
  ModemClient& client;
  ModemInfo& info;
  StreamStatusLine& status;
};

// The failure of a modem command from what it left: the status line's text and the client.
CtlError ModemFailure(const StreamStatusLine& status, const ModemClient& client);

// Sets the failure of a port that cannot be opened: the fixed text in the status line, and
// the system's reason below it.
void SetOpenFailure(PortRun& run, StreamStatusLine& status, const SerialOpenFailure& failure, PortOutcome& o);

// Runs the request on the port of `run`: opened, the command run, closed; its failure mapped to
// the contract's code and exit status. The outcome's object is the whole JSON result.
PortOutcome RunOnPort(PortRun& run);

// The end of a port's run: a stop request's failure, the failure shown on the status line
// with its hint, and the whole JSON result in the outcome's object.
void FinishPortOutcome(PortRun& run, StreamStatusLine& status, PortOutcome& o);

// Runs the request with no port named and none stored: the modem is searched for (see
// port_search.h), and the command runs on the port where it answered, with the settings it
// listens with; `probe` reports what the search found.
int RunWithSearch(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output, CtlLog& log);

// Writes a port's result to stdout: its JSON object, or its text under a "[COM3]" header when
// `header` is not empty. A monitor that ran well has printed its events already; a failure with
// no text of its own (a failed read) prints nothing here.
void PrintOutcome(const CtlRequest& request, const PortOutcome& o, CtlOutput& output, const std::wstring& header);

// Runs the request on every port at once, one thread and one client per port, each result as it
// comes, then a summary; the worst exit status of all.
int RunOnSeveralPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output, CtlLog& log);
