/*
 * Builds the line shown under a failed port open: the port name, the device behind it when that
 * differs, the system's reason, and a hint chosen by the kind of failure. FailureHint maps
 * SerialErrorKind to a hint text. For a permission error, AccessHint names the device's owning
 * group. For NotSupported, the reason text is compared with the system's messages for ENOTTY and
 * EINVAL.
 */
#include "port_failure_reason.h"

#include <cerrno>
#include <system_error>

#include "core/text_convert.h"
#include "ctl_texts.h"

namespace {

std::string AccessHint(const std::string& group) {
  // A device owned by root gets its own fixed hint. An unknown group falls back to a default group
  // text, which is inserted twice into the access hint.
  if (group == "root") return ToUtf8(ctl_texts::HINT_ROOT_ONLY);
  const std::string g = group.empty() ? ToUtf8(ctl_texts::HINT_ACCESS_DEFAULT_GROUP) : group;
  return ToUtf8(ctl_texts::HINT_ACCESS_PREFIX) + g + ToUtf8(ctl_texts::HINT_ACCESS_MIDDLE) + g +
         ToUtf8(ctl_texts::HINT_ACCESS_SUFFIX);
}

// The hint after the system's reason; empty where none fits.
std::string FailureHint(const SerialOpenFailure& failure, const std::string& deviceGroup) {
  switch (failure.kind) {
    case SerialErrorKind::AccessDenied: return AccessHint(deviceGroup);
    case SerialErrorKind::Busy: return ToUtf8(ctl_texts::HINT_BUSY);
    case SerialErrorKind::NotFound: return ToUtf8(ctl_texts::HINT_NOT_FOUND);
    case SerialErrorKind::HostUnknown: return ToUtf8(ctl_texts::HINT_HOST_UNKNOWN);
    case SerialErrorKind::Unreachable: return ToUtf8(ctl_texts::HINT_UNREACHABLE);
    case SerialErrorKind::NoLineControl: return ToUtf8(ctl_texts::HINT_NO_LINE_CONTROL);
    case SerialErrorKind::NotSupported:
      // The device opened but is no terminal (a file, /dev/null) or took no line settings.
      if (failure.reason == std::generic_category().message(ENOTTY)) return ToUtf8(ctl_texts::HINT_NOT_A_TTY);
      if (failure.reason == std::generic_category().message(EINVAL)) return ToUtf8(ctl_texts::HINT_SETTINGS);
      return {};
    default: return {};
  }
}

}  // namespace

std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure,
                              const std::optional<std::string>& device, const std::string& deviceGroup, bool namePort) {
  // The reason names the port and its device itself.
  if (failure.kind == SerialErrorKind::Absent) return failure.reason;
  const std::string port = ToUtf8(portName);
  // The device is shown only when it differs from the port name. With namePort this gives "COM3
  // (/dev/ttyUSB0): "; without it, "/dev/ttyUSB0: ". When neither applies, the line starts with
  // the reason itself.
  const bool otherDevice = device && *device != port;
  std::string reason;
  if (namePort)
    reason = port + (otherDevice ? " (" + *device + ")" : std::string()) + ": ";
  else if (otherDevice)
    reason = *device + ": ";
  reason += failure.reason.empty() ? ToUtf8(ctl_texts::SYSTEM_GAVE_NO_REASON) : failure.reason;
  // The hint is appended with no separator in between, so any spacing must be part of the hint
  // texts.
  return reason + FailureHint(failure, deviceGroup);
}
