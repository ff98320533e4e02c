#pragma once
#include <optional>
#include <string>

#include "serial/serial_error.h"

// The second line after "Невозможно открыть порт ... / ошибка": the port, the device behind
// a COM name, the system's reason for the failed open and a hint only where one fits: the
// device's own group for a permission error (dialout, uucp, plugdev, whatever owns it),
// "это не последовательное устройство" for a device that is no terminal. Without `namePort`
// (a line that names its port already, "COM3: ...") it starts with the device behind the name,
// or with the system's reason when there is none.
std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure,
                              const std::optional<std::string>& device = std::nullopt,
                              const std::string& deviceGroup = {}, bool namePort = true);

// The name of the group owning a device file; empty when it cannot be told.
std::string DeviceGroupName(const std::string& device);
