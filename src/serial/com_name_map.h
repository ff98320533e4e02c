#pragma once
#include <optional>
#include <string>
#include <vector>

// The serial ports of the machine under their COM names, the way Wine maps them:
// links in $XDG_CONFIG_HOME/veskConfig/dosdevices/ (com7 -> /dev/pts/3) first, then the
// real /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* devices, each taking the lowest free number.
//
// Linux rules in detail:
// - a link counts when its name is "com" and a number from 1 without leading zeros, in any
//   case ("com7", "COM12"); its device is the link's final target (realpath), so a link to
//   /dev/serial/by-id/... names the tty itself. A COM name with a link of its own is that
//   link, whatever it points at: when the target is missing (the adapter is pulled) or is no
//   terminal, the name is listed as absent (present = false, device = the link's target as
//   written) and its number is never handed to another device. Only a link with a
//   "<link>.lock" beside it that no process holds locked is skipped and leaves its number
//   free (its program, e.g. vesksim, has gone). Two links with one number: the first by name
//   wins.
// - the devices are taken family by family (ttyS, ttyUSB, ttyACM), each in numeric order
//   (ttyS2 before ttyS10). A ttyS port whose /sys/class/tty/ttySn/type reads 0 has no UART
//   behind it and is skipped, and so is anything that is not a terminal. A device that a link
//   already names gets no second name.
// On Windows the list is the real HARDWARE\DEVICEMAP\SERIALCOMM key.
struct ComPortEntry {
  std::string device;  // /dev/ttyUSB0
  std::wstring name;   // COM3
  bool present = true;

  bool operator==(const ComPortEntry&) const = default;
};

struct ComNameMapSources {
  std::string dosDevicesDir;                 // $XDG_CONFIG_HOME/veskConfig/dosdevices
  std::string devDir = "/dev";               // ttyS*, ttyUSB*, ttyACM*
  std::string sysTtyDir = "/sys/class/tty";  // <device>/type for the ttyS UART check
};
ComNameMapSources DefaultComNameMapSources();

// The map, in ascending COM number, absent names included.
std::vector<ComPortEntry> ListComPorts();
std::vector<ComPortEntry> ListComPorts(const ComNameMapSources& sources);
// Only the names whose device is there.
std::vector<ComPortEntry> PresentPorts(std::vector<ComPortEntry> ports);

// The device path a port name stands for: an absolute path opens as it is; "COMn" (any case)
// is looked up in the map (on Windows: \\.\NAME). Nothing when the name is empty, unknown or
// absent. SerialPort resolves its name once, right before it opens the device.
std::optional<std::string> ResolvePortName(const std::wstring& name);
std::optional<std::string> ResolvePortName(const std::wstring& name, const ComNameMapSources& sources);

// For a COM name that the map lists as absent, the target of its link (/dev/ttyUSB7).
std::optional<std::string> AbsentPortTarget(const std::wstring& name);
std::optional<std::string> AbsentPortTarget(const std::wstring& name, const ComNameMapSources& sources);

// The COM number of "COMn" / "comn" (n from 1, no sign, no leading zero); 0 for anything else.
int ComPortNumber(const std::string& name);
