#pragma once
#include <cstdint>
#include <string>

// Texts of the modem's one-byte codes. Every code is compared as a whole byte: a byte that is
// not in a table gets the table's fallback text, never a split into bits.
std::wstring DeviceStartText(uint8_t code);
std::wstring DeviceErrorText(uint8_t code);
std::wstring NetworkStatusText(uint8_t code);
std::wstring RestartReasonText(uint8_t code);
// "VESK M-%u.%02u.%u.%u%u%u" of the six type-designation bytes.
std::wstring TypeDesignationText(const uint8_t bytes[6]);
