#pragma once
#include <string>

#include "serial/line_settings.h"

// Why a port could not be opened, in the system's words, with a hint where one helps
// (the dialout group for a permission error). Looked up only after the open has failed.
std::string PortFailureReason(const std::wstring& portName, const LineSettings& line);
