#pragma once
#include <cstdint>
#include <optional>

#include "modem/modem_client.h"
#include "modem/modem_info.h"
#include "profile/profile_values.h"
#include "protocol/interface_codes.h"

// A write of the modem's settings, the same in veskctl and in the desktop tool: the values go
// into the record with their groups' change marks, the changes are read off the record as
// data, and the client sends the changed groups and saves them.

// Puts the given values into the record the way the form's edits do: each value first, then
// its group's change mark (which falls back to "known" when the group equals the modem's copy).
void ApplyWriteValues(const WriteValues& values, ModemInfo& info);

// One group's change: what the modem holds, and what the record holds now.
template <typename T>
struct GroupChange {
  T from;
  T to;
};

// The groups a write sends, each with its change; an empty plan sends nothing.
struct WritePlan {
  std::optional<GroupChange<uint32_t>> channels;  // channel masks
  std::optional<GroupChange<int32_t>> panId;
  std::optional<GroupChange<ModemInterface>> uart;

  bool Empty() const { return !channels && !panId && !uart; }
};

// The changed groups of the record (those marked changed), with their values.
WritePlan PlanOfRecord(const ModemInfo& info);

// How a sending of the plan ended.
enum class WriteOutcome {
  WRITTEN,          // every changed group written and saved
  INVALID_VALUE,    // a value is refused before anything is sent (the status line says which)
  NOTHING_TO_SEND,  // no group changed: nothing sent (the status line says so)
  FAILED,           // a write or the save failed (the status line says why)
};

// Checks the changed groups' values in `info` (the client's record), then sends them and the save;
// nothing is sent when a value is refused.
WriteOutcome SendChangedGroups(ModemClient& client, const ModemInfo& info);

// The record's current values that are known (not -1), as the values of a write: what the form
// shows after a read.
WriteValues KnownValues(const ModemInfo& info);
