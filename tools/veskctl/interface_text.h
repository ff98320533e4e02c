#pragma once
#include <cstdint>
#include <string>

// The modem's interface settings from their codes, as veskctl shows them: "9600 8E1, 10 мс";
// "?" stands for line settings whose codes are not known.
std::string UartText(int32_t baud, int32_t parity, int32_t stopBits, int32_t dataBits, int32_t timeout);
