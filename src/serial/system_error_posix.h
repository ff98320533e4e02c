#pragma once
#include "serial/serial_error.h"

// An errno value of a failed open step as the serial link reports it: its kind and the
// system's own words.
SerialOpenFailure SystemOpenFailure(int err);
