#include "port_failure_reason.h"

#include "core/text_convert.h"

namespace {

// Hints of veskctl for the kinds of failure a user can act on.
constexpr const char* HINT_ACCESS =
    " (add your user to the dialout group: sudo usermod -aG dialout $USER, then log in again)";
constexpr const char* HINT_BUSY = " (close the program that holds it, e.g. the desktop tool)";
constexpr const char* HINT_NOT_FOUND = " (veskctl ports lists the known ports)";
constexpr const char* REASON_UNKNOWN = "the system gave no reason";

}  // namespace

std::string PortFailureReason(const std::wstring& portName, const SerialOpenFailure& failure) {
  std::string reason = ToUtf8(portName) + ": " + (failure.reason.empty() ? REASON_UNKNOWN : failure.reason);
  switch (failure.kind) {
    case SerialErrorKind::AccessDenied: reason += HINT_ACCESS; break;
    case SerialErrorKind::Busy: reason += HINT_BUSY; break;
    case SerialErrorKind::NotFound: reason += HINT_NOT_FOUND; break;
    default: break;
  }
  return reason;
}
