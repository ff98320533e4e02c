#include "connection_defaults.h"

ConnectionDefaults StoredConnectionDefaults() { return ConnectionDefaults{}; }
