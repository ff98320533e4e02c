// The request side of ModemClient: the client itself, sending a request frame, the common
// steps of one command (status text, request, wait, failure text) and the keep-alive request.
#include <cstring>

#include "modem/modem_client.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

ModemClient::ModemClient(SerialPort& port, ModemInfo& info, StatusLine& status, Clock& clock)
    : m_port(port), m_info(info), m_status(status), m_clock(clock) {}

void ModemClient::SetStatus(const std::wstring& text) { m_status.SetText(text); }

bool ModemClient::SendRequest(const uint8_t* frame, size_t length) {
  return m_port.WriteFrame(frame, length) == length;
}

int ModemClient::KeepAlive() {
  if (EndedBeforeRequest()) return 1;
  const auto frame = BuildFrame(CMD_SERIAL_NUMBER);
  if (!SendRequest(frame.data(), frame.size())) return 1;
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  return WaitResponse(buffer, sizeof buffer, CMD_SERIAL_NUMBER | RESPONSE_BIT) == 1 ? 1 : 0;
}

int ModemClient::Exchange(const std::wstring& statusText, uint8_t code, const uint8_t* payload, size_t payloadLength,
                          uint8_t* buffer, size_t capacity, const std::wstring& noAnswerText) {
  SetStatus(statusText);
  if (EndedBeforeRequest()) {
    ReportWaitFailure(noAnswerText);
    return 1;
  }
  const auto frame = BuildFrame(code, payload, payloadLength);
  if (!SendRequest(frame.data(), frame.size())) {
    SetStatus(protocol_texts::WRITE_FAILED);
    return 1;
  }
  std::memset(buffer, 0, capacity);
  if (WaitResponse(buffer, capacity, code | RESPONSE_BIT) == 1) {
    ReportWaitFailure(noAnswerText);
    return 1;
  }
  return 0;
}

bool ModemClient::EndedBeforeRequest() {
  // Nothing more is sent once a stop is requested or the device has gone: the command ends
  // as if its wait had.
  if (StopRequested())
    m_waitEnd = WaitEnd::STOPPED;
  else if (m_port.DeviceGone())
    m_waitEnd = WaitEnd::DEVICE_GONE;
  else
    return false;
  m_waitEndedByDeviceError = false;
  return true;
}

void ModemClient::ReportWaitFailure(const std::wstring& noAnswerText) {
  // A wait that a DEVICE ERROR ended shows the modem's error text, not the no-answer text.
  SetStatus(m_waitEndedByDeviceError ? m_info.m_lastErrorEvent : noAnswerText);
}
