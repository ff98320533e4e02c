#pragma once
#include <cstdint>

// What a router's last restart reason says about it, for the colour of its node:
//   working    an ordinary start (general reset)
//   restarted  restarted on purpose: a remote reset, a configuration change, the button, an
//              exclusion ordered from the coordinator
//   error      restarted by a fault: no answer from the coordinator, the network activity check
//   unknown    a code the modem does not define, or no code
enum class StatusClass { Working, Restarted, Error, Unknown };

StatusClass StatusClassOf(int32_t restartReasonCode);

// "working", "restarted", "error", "unknown": the class as veskctl and the map's files name it.
const char* StatusClassName(StatusClass statusClass);

// The fill colour of a node of this class, "#rrggbb".
const char* StatusClassColour(StatusClass statusClass);
