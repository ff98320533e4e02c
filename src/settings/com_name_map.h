#pragma once
#include <optional>
#include <string>
#include <vector>

// The serial ports of the machine under their COM names, the way Wine maps them:
// links in $XDG_CONFIG_HOME/veskConfig/dosdevices/ (com7 -> /dev/pts/3) first, then the
// real /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* devices, each taking the lowest free number.
struct ComPortEntry {
  std::string device;  // /dev/ttyUSB0
  std::wstring name;   // COM3
};

std::vector<ComPortEntry> ListComPorts();

// The device path a port name stands for: an absolute path opens as it is; "COMn" is looked
// up in the map. Nothing when the name is empty or unknown.
std::optional<std::string> ResolvePortName(const std::wstring& name);
