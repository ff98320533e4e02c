#pragma once
#include <memory>
#include <vector>

#include "settings/com_name_map.h"
#include "settings/registry.h"

// The COM-name map as the values of HARDWARE\DEVICEMAP\SERIALCOMM: one REG_SZ value per port,
// named by its device, whose data is the COM name (/dev/ttyUSB0 = "COM3"). Read-only.
std::vector<RegValue> SerialCommValues(const std::vector<ComPortEntry>& ports);
std::unique_ptr<RegistryKey> MakeSerialCommKey(const std::vector<ComPortEntry>& ports);
