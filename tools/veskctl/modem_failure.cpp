#include "modem/modem_client.h"
#include "port_run.h"
#include "protocol/protocol_texts.h"
#include "ctl_texts.h"

CtlError ModemFailure(const StreamStatusLine& status, const ModemClient& client) {
  CtlError error;
  error.text = status.Last();
  if (client.m_waitEndedByDeviceError)
    error.code = "device_error";
  else if (error.text == protocol_texts::WRITE_FAILED)
    error.code = "write_failed";
  else if (error.text.rfind(ctl_texts::NO_ANSWER_PREFIX, 0) == 0)
    error.code = "no_answer";
  else
    error.code = "refused";
  return error;
}
