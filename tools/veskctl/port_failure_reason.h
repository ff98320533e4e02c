#pragma once
#include <string>

#include "serial/serial_error.h"

// The second line after "Невозможно открыть порт ... / ошибка": the system's reason for the
// failed open, with a hint where one helps (the dialout group for a permission error).
std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure);
