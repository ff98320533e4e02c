#pragma once
#include <functional>
#include <string>

#include "cli_options.h"
#include "settings/registry.h"

// The connection veskctl uses when the command line names none. Each of the five values
// comes, in this order of precedence, from the environment (VESKCTL_PORT, VESKCTL_BAUD), from
// the desktop tool's store when that value is stored there and valid, and otherwise from
// veskctl's own defaults: no port (the modem is searched for), 115200, no parity, 8 data bits,
// 1 stop bit. A value missing
// from the store never falls back to the desktop tool's list rule (a missing speed would be
// the list's first item, 1200 baud).
ConnectionDefaults ConnectionDefaultsFromStore(Registry& registry);

// Reads the environment through `getEnv` (nullptr when a variable is not set); an empty
// variable counts as not set.
void ApplyEnvironment(ConnectionDefaults& defaults, const std::function<const char*(const char*)>& getEnv);

// Both, on the machine's store and the process environment.
ConnectionDefaults StoredConnectionDefaults();
