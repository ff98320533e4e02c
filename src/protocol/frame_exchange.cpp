// The request/response exchange of ModemClient: sending a frame, the byte-driven response
// receiver with its time-out and progress texts, and the keep-alive request.
#include <cstring>
#include <cwchar>

#include "modem/modem_client.h"
#include "protocol/code_texts.h"
#include "protocol/frame.h"
#include "protocol/frame_reader.h"
#include "protocol/protocol_texts.h"

ModemClient::ModemClient(SerialPort* port, ModemInfo* info, StatusLine* status, Clock* clock)
    : m_port(port), m_info(info), m_status(status), m_clock(clock ? clock : &SystemClock()) {}

void ModemClient::SetStatus(const std::wstring& text) {
  if (m_status) m_status->SetText(text);
}

bool ModemClient::SendRequest(const uint8_t* frame, size_t length) {
  if (!m_port) return false;
  return m_port->WriteFrame(frame, length) == length;
}

namespace {

// Progress value shown while the line is silent: 101 - timeout / whole seconds elapsed.
// Values below 0 (waits above 101 s) are shown as 0.
unsigned ProgressValue(int32_t timeoutSec, int64_t wholeSeconds) {
  const int64_t value = 101 - timeoutSec / wholeSeconds;
  return value < 0 ? 0u : static_cast<unsigned>(value);
}

}  // namespace

int ModemClient::WaitResponse(uint8_t* buffer, size_t capacity, uint8_t expectedCode) {
  FrameReader reader(buffer, capacity);
  int64_t activity = m_clock->NowMs();
  m_waitEndedByDeviceError = false;
  m_responseLength = 0;

  for (;;) {
    uint8_t byte = 0;
    const bool delivered = m_port && m_port->ReadOneByte(&byte) == 1;
    if (delivered) {
      // Every byte of a frame after its '<' restarts the activity clock, the end byte of a
      // dropped frame included; bytes outside a frame and the '<' itself do not.
      if (reader.InFrame()) activity = m_clock->NowMs();
      if (reader.Feed(byte) == FrameReader::Step::FRAME_COMPLETE) {
        const uint8_t code = reader.Code();
        if (code == expectedCode) {
          m_responseLength = reader.Length();
          return 0;
        }
        if (code == EVENT_DEVICE_START) {
          m_info->m_lastStartEvent = DeviceStartText(capacity > 0 ? buffer[0] : 0);
          // The event's payload is not the response: clear what it left in the buffer.
          reader.ClearStored();
        } else if (code == EVENT_DEVICE_ERROR) {
          // A modem error never counts as the expected response.
          m_info->m_lastErrorEvent = DeviceErrorText(capacity > 0 ? buffer[0] : 0);
          m_waitEndedByDeviceError = true;
          return 1;
        } else {
          reader.ClearStored();
        }
      }
    }

    const double elapsed = static_cast<double>(m_clock->NowMs() - activity) / 1000.0;
    if (elapsed >= m_timeoutSec) {
      SetStatus(protocol_texts::WAIT_TIMEOUT);
      m_clock->SleepMs(600);
      return 1;
    }
    // The progress shows only between frames, never while one is being received.
    const auto wholeSeconds = static_cast<int64_t>(elapsed);
    if (!reader.InFrame() && wholeSeconds != 0) {
      wchar_t text[64];
      std::swprintf(text, 64, protocol_texts::WAIT_PROGRESS_FORMAT, ProgressValue(m_timeoutSec, wholeSeconds));
      SetStatus(text);
    }
  }
}

int ModemClient::KeepAlive() {
  const auto frame = BuildFrame(CMD_SERIAL_NUMBER);
  if (!SendRequest(frame.data(), frame.size())) return 1;
  uint8_t buffer[RESPONSE_BUFFER_SIZE] = {};
  return WaitResponse(buffer, sizeof buffer, CMD_SERIAL_NUMBER | RESPONSE_BIT) == 1 ? 1 : 0;
}

int ModemClient::Exchange(const std::wstring& statusText, uint8_t code, const uint8_t* payload,
                          size_t payloadLength, uint8_t* buffer, size_t capacity,
                          const std::wstring& noAnswerText) {
  SetStatus(statusText);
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

void ModemClient::ReportWaitFailure(const std::wstring& noAnswerText) {
  // A wait that a DEVICE ERROR ended shows the modem's error text, not the no-answer text.
  SetStatus(m_waitEndedByDeviceError ? m_info->m_lastErrorEvent : noAnswerText);
}
