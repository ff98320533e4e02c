#pragma once
#include <string>

#include "protocol/interface_codes.h"

// The modem's interface settings as veskctl shows them: "9600 8E1, 10 мс"; "?" stands for line
// settings whose codes are not known.
std::string UartText(const ModemInterface& settings);
