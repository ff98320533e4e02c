// veskctl's table of commands: every command has exactly one way to run.
#include <gtest/gtest.h>

#include "command_table.h"

TEST(VeskctlCommandTable, EveryCommandHasOneBody) {
  const CtlCommand all[] = {CtlCommand::Ports,     CtlCommand::Read,       CtlCommand::Write,   CtlCommand::NetState,
                            CtlCommand::Table,     CtlCommand::TableClear, CtlCommand::Exclude, CtlCommand::BridgeOn,
                            CtlCommand::BridgeOff, CtlCommand::NetStart,   CtlCommand::Monitor, CtlCommand::Probe,
                            CtlCommand::Backup};
  for (CtlCommand command : all) {
    const CommandEntry& entry = FindCommand(command);
    SCOPED_TRACE(CommandName(command));
    EXPECT_EQ(entry.command, command);
    const int bodies = (entry.onModem ? 1 : 0) + (entry.onOwnPort ? 1 : 0) + (entry.withoutPort ? 1 : 0);
    EXPECT_EQ(bodies, 1);
  }
  // Only the port list runs without a port; only the probe opens its port itself.
  EXPECT_NE(FindCommand(CtlCommand::Ports).withoutPort, nullptr);
  EXPECT_NE(FindCommand(CtlCommand::Probe).onOwnPort, nullptr);
  EXPECT_EQ(FindCommand(CtlCommand::BridgeOn).onModem, FindCommand(CtlCommand::BridgeOff).onModem);
}
