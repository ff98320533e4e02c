// The request side of ModemClient: the client itself, sending a request frame, the one
// exchange of a request and its answer that every command is built on, the record of the last
// failure, and the keep-alive request.
#include <algorithm>

#include "modem/modem_client.h"
#include "protocol/event_listener.h"
#include "protocol/frame.h"
#include "protocol/protocol_texts.h"

namespace {

// The failure a wait's end makes of a command.
FailureKind FailureOfWait(WaitEnd end) {
  switch (end) {
    case WaitEnd::DEVICE_ERROR: return FailureKind::DEVICE_ERROR;
    case WaitEnd::STOPPED: return FailureKind::STOPPED;
    case WaitEnd::DEVICE_GONE: return FailureKind::DEVICE_GONE;
    case WaitEnd::RESPONSE:
    case WaitEnd::TIMEOUT: break;
  }
  return FailureKind::TIMEOUT;
}

}  // namespace

ModemClient::ModemClient(SerialPort& port, ModemInfo& info, StatusLine& status, Clock& clock)
    : m_port(port), m_info(info), m_status(status), m_clock(clock) {}

void ModemClient::SetStatus(const std::wstring& text) { m_status.SetText(text); }

bool ModemClient::SendRequest(const uint8_t* frame, size_t length) {
  return m_port.WriteFrame(frame, length) == length;
}

int ModemClient::ListenForEvents(EventSink& sink) {
  return ::ListenForEvents(m_port, m_listening, m_clock, sink, m_stop);
}

int ModemClient::KeepAlive() {
  // The serial number's request; its answer is not decoded, and no text of its own is written.
  uint8_t buffer[RESPONSE_BUFFER_SIZE];
  return Exchange(ModemRequest{CMD_SERIAL_NUMBER, {}, nullptr, nullptr}, ResponseCode(CMD_SERIAL_NUMBER), m_timeoutSec,
                  buffer);
}

int ModemClient::Exchange(const ModemRequest& request, uint8_t expectedCode, int32_t timeoutSec,
                          std::span<uint8_t> buffer) {
  if (request.statusText) SetStatus(request.statusText);
  if (EndedBeforeRequest()) return ReportWaitFailure(request.noAnswerText);
  const auto frame = BuildFrame(request.code, request.payload.data(), request.payload.size());
  if (!SendRequest(frame.data(), frame.size()))
    return Fail(FailureKind::WRITE_FAILED, request.noAnswerText ? protocol_texts::WRITE_FAILED : L"");
  return AwaitAnswer(expectedCode, timeoutSec, buffer, request.noAnswerText);
}

int ModemClient::AwaitAnswer(uint8_t expectedCode, int32_t timeoutSec, std::span<uint8_t> buffer,
                             const wchar_t* noAnswerText) {
  std::fill(buffer.begin(), buffer.end(), uint8_t{0});
  if (WaitResponse(buffer.data(), buffer.size(), expectedCode, timeoutSec) == 0) return 0;
  return ReportWaitFailure(noAnswerText);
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
  return true;
}

int ModemClient::ReportWaitFailure(const wchar_t* noAnswerText) {
  const FailureKind kind = FailureOfWait(m_waitEnd);
  if (!noAnswerText) return Fail(kind, L"");
  // A wait that a DEVICE ERROR ended shows the modem's error text, not the no-answer text.
  return Fail(kind, kind == FailureKind::DEVICE_ERROR ? m_info.m_lastErrorEvent : std::wstring(noAnswerText));
}

int ModemClient::Fail(FailureKind kind, std::wstring text) {
  if (!text.empty()) SetStatus(text);
  m_lastFailure = CommandFailure{kind, std::move(text)};
  return 1;
}
