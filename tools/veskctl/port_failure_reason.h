#pragma once
#include <optional>
#include <string>

#include "serial/serial_error.h"

// The second line after "Невозможно открыть порт ... / ошибка": the port, the device behind
// a COM name, the system's reason for the failed open and a hint only where one fits: the
// device's own group for a permission error (dialout, uucp, plugdev, whatever owns it),
// "not a serial device" for a device that is no terminal.
std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure,
                              const std::optional<std::string>& device = std::nullopt,
                              const std::string& deviceGroup = {});

// The name of the group owning a device file; empty when it cannot be told.
std::string DeviceGroupName(const std::string& device);
