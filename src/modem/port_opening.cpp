/*
 * The status texts put the port name between a fixed prefix and suffix; OpenForOperation opens the
 * port and writes one of them to the status line.
 */
#include "modem/port_opening.h"

#include "modem/operation_texts.h"

std::wstring PortOpenedText(const std::wstring& name) {
  return operation_texts::PORT_OPENED_PREFIX + name + operation_texts::PORT_OPENED_SUFFIX;
}

std::wstring PortOpenFailedText(const std::wstring& name) {
  return operation_texts::PORT_OPEN_FAILED_PREFIX + name + operation_texts::PORT_OPEN_FAILED_SUFFIX;
}

int OpenForOperation(SerialPort& port, const std::wstring& name, const LineSettings& settings, StatusLine& status) {
  // Set before Open, so the port opens with these settings.
  port.SetLineSettings(settings);
  if (port.Open() == 0) {
    status.SetText(PortOpenedText(name));
    return 0;
  }
  status.SetText(PortOpenFailedText(name));
  return 1;
}
