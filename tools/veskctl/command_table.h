#pragma once
#include "cli_options.h"
#include "port_run.h"
#include "probe.h"

// How each command of veskctl runs. Most run on a port opened for them, with a client on it;
// `probe` opens the port itself once for each line setting it tries; `ports` needs no port.
struct CommandEntry {
  CtlCommand command;
  PortOutcome (*onModem)(ModemRun& m) = nullptr;
  PortOutcome (*onOwnPort)(PortRun& run, StreamStatusLine& status) = nullptr;
  int (*withoutPort)(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output) = nullptr;
};

// The entry of a command; every command has one.
const CommandEntry& FindCommand(CtlCommand command);

// The command bodies, one family to a file.
PortOutcome RunRead(ModemRun& m);
PortOutcome RunBackup(ModemRun& m);
PortOutcome RunWrite(ModemRun& m);
PortOutcome RunNetState(ModemRun& m);
PortOutcome RunTable(ModemRun& m);
PortOutcome RunTableClear(ModemRun& m);
PortOutcome RunExclude(ModemRun& m);
PortOutcome RunBridge(ModemRun& m);
PortOutcome RunNetStart(ModemRun& m);
PortOutcome RunMonitor(ModemRun& m);
PortOutcome RunProbe(PortRun& run, StreamStatusLine& status);
// The devices of a probe on the port of `run` (traced with --trace), and a probe's result as
// the command's outcome; `namePort` puts the port in the options to use (-p COM3 -b 9600).
std::function<std::unique_ptr<SerialDevice>()> ProbeDevices(PortRun& run);
PortOutcome ProbeOutcome(PortRun& run, StreamStatusLine& status, const ProbeResult& r, bool namePort);
int RunPorts(const CtlRequest& request, CtlEnvironment& env, CtlOutput& output);
