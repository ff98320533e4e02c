#include "modem/modem_client.h"
#include "port_run.h"

// The failure of a modem command from what it left: the status line's text, and the kind of
// the client's last failure.
CtlError ModemFailure(const StreamStatusLine& status, const ModemClient& client) {
  CtlError error;
  error.text = status.Last();
  switch (client.LastFailure().kind) {
    case FailureKind::TIMEOUT: error.code = "no_answer"; break;
    case FailureKind::DEVICE_ERROR: error.code = "device_error"; break;
    case FailureKind::DEVICE_GONE: error.code = "device_gone"; break;
    case FailureKind::STOPPED: error.code = "stopped"; break;
    case FailureKind::WRITE_FAILED: error.code = "write_failed"; break;
    case FailureKind::REFUSED:
    case FailureKind::NONE: error.code = "refused"; break;
  }
  return error;
}
