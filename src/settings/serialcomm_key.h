#pragma once
#include <memory>
#include <vector>

#include "serial/com_name_map.h"
#include "settings/registry.h"

// The COM-name map as the values of HARDWARE\DEVICEMAP\SERIALCOMM: one REG_SZ value per port,
// named by its device, whose data is the COM name (/dev/ttyUSB0 = "COM3"). Read-only.
// Windows names these values like \Device\Serial0, well inside the 40-character buffer of port
// discovery; a device path can be longer (a link into a deep folder), so a path of more than
// SERIALCOMM_NAME_MAX_CHARS characters is named by its last SERIALCOMM_NAME_MAX_CHARS
// characters, and every port of the map reaches the port list.
inline constexpr size_t SERIALCOMM_NAME_MAX_CHARS = 39;
std::vector<RegValue> SerialCommValues(const std::vector<ComPortEntry>& ports);
std::unique_ptr<RegistryKey> MakeSerialCommKey(const std::vector<ComPortEntry>& ports);
