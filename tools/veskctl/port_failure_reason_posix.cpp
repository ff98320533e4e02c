/*
 * This PortFailureReason overload takes line settings and explains in English why a port could not
 * be used. It resolves the COM name, opens the device itself to learn errno, and on success tests
 * for a lock or for settings the device would not take.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text_convert.h"
#include "port_failure_reason.h"
#include "settings/com_name_map.h"

std::string PortFailureReason(const std::wstring& portName, const LineSettings& line) {
  const std::string name = ToUtf8(portName);
  const auto device = ResolvePortName(portName);
  if (!device)
    return name + ": no such port (not in $XDG_CONFIG_HOME/veskConfig/dosdevices, nor a serial device in /dev)";
  // O_NONBLOCK keeps the open from waiting on the line, and O_NOCTTY keeps the device from
  // becoming the controlling terminal.
  const int fd = ::open(device->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    std::string reason = *device + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
      reason += " (add your user to the dialout group: sudo usermod -aG dialout $USER, then log in again)";
    if (error == EBUSY) reason += " (the port is held by another program)";
    return reason;
  }
  std::string reason;
  // The open succeeded, so the cause is put down to, in this order, a lock held elsewhere, 9 data
  // bits, or refused settings. Any lock taken here is released by close.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    reason = *device + ": the port is held by another program";
  else if (line.byteSize == 9)
    reason = *device + ": 9 data bits cannot be set on this system";
  else
    reason = *device + ": the device refused the line settings";
  ::close(fd);
  return reason;
}
