#pragma once
#include <string>

#include "core/status_line.h"
#include "serial/line_settings.h"
#include "serial/serial_port.h"

// "Порт COM3 открыт" and "Невозможно открыть порт COM3 / ошибка".
std::wstring PortOpenedText(const std::wstring& name);
std::wstring PortOpenFailedText(const std::wstring& name);

// The first step of every operation of both front ends: the port `name` opened with the line
// settings chosen, and its text in the status line. 0 when it is open, 1 when not (the port
// stays closed; its LastOpenError says why).
int OpenForOperation(SerialPort& port, const std::wstring& name, const LineSettings& settings, StatusLine& status);
