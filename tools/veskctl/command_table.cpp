/*
 * Maps each command to the one function that runs it, in one of three slots: run on a modem
 * client, run on a port the command opens itself, or run without a port. FindCommand walks the
 * table in order and aborts on a command it lacks.
 */
#include "command_table.h"

#include <cstdlib>

namespace {

const CommandEntry COMMAND_TABLE[] = {
    {CtlCommand::Ports, nullptr, nullptr, RunPorts},
    {CtlCommand::Read, RunRead},
    {CtlCommand::Write, RunWrite},
    {CtlCommand::NetState, RunNetState},
    {CtlCommand::Table, RunTable},
    {CtlCommand::TableClear, RunTableClear},
    {CtlCommand::Exclude, RunExclude},
    {CtlCommand::BridgeOn, RunBridge},
    {CtlCommand::BridgeOff, RunBridge},
    {CtlCommand::NetStart, RunNetStart},
    {CtlCommand::Monitor, RunMonitor},
    {CtlCommand::Probe, nullptr, RunProbe},
    {CtlCommand::Backup, RunBackup},
};

}  // namespace

const CommandEntry& FindCommand(CtlCommand command) {
  for (const CommandEntry& entry : COMMAND_TABLE)
    if (entry.command == command) return entry;
  std::abort();  // a command added to CtlCommand without its entry here
}
