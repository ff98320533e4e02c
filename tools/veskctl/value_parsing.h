#pragma once
#include <string>

#include "profile/profile_values.h"
#include "serial/line_settings.h"

// Conversions of veskctl's own option values; the modem values and the profile are in
// profile/profile_values.h. Each refusal throws ValueError carrying the text to show.

// The PC side of the line (-b, --parity, --data-bits, --stop-bits). `baudOrigin` names the
// source of the rate in the refusal ("--baud", or VESKCTL_BAUD).
LineSettings PcLineSettings(const std::string& baud, const std::string& parity, const std::string& dataBits,
                            const std::string& stopBits, const std::string& baudOrigin = "--baud");

// monitor --count: 1 to MAX_MONITOR_COUNT events.
inline constexpr long long MAX_MONITOR_COUNT = 100000000;
int ParseMonitorCount(const std::string& text);
// monitor --seconds: a decimal number of seconds above 0 and at most MAX_MONITOR_SECONDS
// (a year); NaN, infinities and exponents beyond it are refused.
inline constexpr double MAX_MONITOR_SECONDS = 366.0 * 24 * 3600;
double ParseMonitorSeconds(const std::string& text);

// A serial number as it goes on the wire: exactly nine characters, each up to U+00FF.
bool IsValidSerialNumber(const std::wstring& serial);
