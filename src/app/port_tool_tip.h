#pragma once
#include <string>

#include "serial/port_address.h"
#include "serial/port_details.h"

// The tooltip of a port in the port list: its device and, for a USB adapter, the adapter as it
// names itself with its USB IDs, on a second line ("/dev/ttyUSB0\nFTDI FT232R USB UART (0403:6001)").
std::wstring PortToolTip(const std::string& device, const PortDetails& details);

// A port as the open port list shows it: its name, then which device it is, the USB adapter's
// product where the adapter names one, otherwise the device path ("COM3 — FT232R USB UART",
// "COM1 — /dev/ttyS0"); the name alone when there is no device path.
std::wstring PortListLabel(const std::wstring& name, const std::string& device, const PortDetails& details);

// The tooltip of a network port: the server's address as it is dialled, then who sets the
// line ("сервер 192.168.1.20:2217\nRFC 2217: параметры линии задает программа").
std::wstring RemotePortToolTip(const RemotePortAddress& address);
