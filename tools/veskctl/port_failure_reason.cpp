#include "port_failure_reason.h"

#include <cerrno>
#include <system_error>

#include "core/text_convert.h"

namespace {

// Hints of veskctl for the kinds of failure a user can act on.
constexpr const char* HINT_ACCESS_DEFAULT_GROUP = "dialout";
constexpr const char* HINT_ROOT_ONLY =
    " (the device belongs to root alone: a udev rule has to give it to a group such as dialout)";
constexpr const char* HINT_BUSY = " (close the program that holds it, e.g. the desktop tool)";
constexpr const char* HINT_NOT_FOUND = " (veskctl ports lists the known ports)";
constexpr const char* HINT_NOT_A_TTY = " (not a serial device)";
constexpr const char* HINT_SETTINGS = " (the device refuses these line settings)";
constexpr const char* HINT_HOST_UNKNOWN = " (check the server's name, or give its address)";
constexpr const char* HINT_UNREACHABLE =
    " (is the serial device server running and listening on this port? a firewall between?)";
constexpr const char* HINT_NO_LINE_CONTROL =
    " (tcp://HOST:PORT opens it as a raw stream with the server's line settings)";
constexpr const char* REASON_UNKNOWN = "the system gave no reason";

std::string AccessHint(const std::string& group) {
  if (group == "root") return HINT_ROOT_ONLY;
  const std::string g = group.empty() ? HINT_ACCESS_DEFAULT_GROUP : group;
  return " (add your user to the " + g + " group: sudo usermod -aG " + g + " $USER, then log in again)";
}

}  // namespace

std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure,
                              const std::optional<std::string>& device, const std::string& deviceGroup) {
  // The reason names the port and its device itself.
  if (failure.kind == SerialErrorKind::Absent) return failure.reason;
  std::string reason = ToUtf8(portName);
  if (device && *device != reason) reason += " (" + *device + ")";
  reason += ": " + (failure.reason.empty() ? std::string(REASON_UNKNOWN) : failure.reason);
  switch (failure.kind) {
    case SerialErrorKind::AccessDenied: reason += AccessHint(deviceGroup); break;
    case SerialErrorKind::Busy: reason += HINT_BUSY; break;
    case SerialErrorKind::NotFound: reason += HINT_NOT_FOUND; break;
    case SerialErrorKind::HostUnknown: reason += HINT_HOST_UNKNOWN; break;
    case SerialErrorKind::Unreachable: reason += HINT_UNREACHABLE; break;
    case SerialErrorKind::NoLineControl: reason += HINT_NO_LINE_CONTROL; break;
    case SerialErrorKind::NotSupported:
      // The device opened but is no terminal (a file, /dev/null) or took no line settings.
      if (failure.reason == std::generic_category().message(ENOTTY))
        reason += HINT_NOT_A_TTY;
      else if (failure.reason == std::generic_category().message(EINVAL))
        reason += HINT_SETTINGS;
      break;
    default: break;
  }
  return reason;
}
