#pragma once
#include "cli_options.h"

// The desktop tool's last connection choices when its store exists, else COM1, 115200,
// no parity, 8 data bits, 1 stop bit.
ConnectionDefaults StoredConnectionDefaults();
