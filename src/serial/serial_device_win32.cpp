// The serial device on Windows: a comm handle with its DCB and COMMTIMEOUTS.
#include <string>

#include "core/deadline.h"
#include "core/text_convert.h"
#include "serial/comm_api_win32.h"
#include "serial/serial_device.h"
#include "serial/serial_texts.h"

namespace {

SerialErrorKind KindOfError(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST: return SerialErrorKind::NotFound;
    // A comm port that another program holds answers "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return SerialErrorKind::Busy;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return SerialErrorKind::BadName;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: return SerialErrorKind::NotSupported;
    default: return SerialErrorKind::System;
  }
}

// The system's message for an error code, without its line end.
std::string SystemText(DWORD err) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, err, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::wstring text = (length != 0 && buffer != nullptr) ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (text.empty()) text = L"system error " + std::to_wstring(err);
  return ToUtf8(text);
}

SerialOpenFailure SystemOpenFailure(DWORD err) { return SerialOpenFailure{KindOfError(err), SystemText(err)}; }

// Errors of a call on an open comm handle that mean its device has gone (a USB adapter pulled
// out: its drivers answer with one of these), not a line error or a time-out.
bool IsDeviceGoneError(DWORD err) {
  switch (err) {
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED: return true;
    default: return false;
  }
}

// A read of one byte waits at most this long (ReadTotalTimeoutConstant).
constexpr int64_t READ_BOUND_MS = 300;

class Win32SerialDevice final : public SerialDevice {
 public:
  Win32SerialDevice(std::unique_ptr<CommApi> api, Clock& clock) : m_api(std::move(api)), m_clock(clock) {}
  ~Win32SerialDevice() override { Close(); }
  Win32SerialDevice(const Win32SerialDevice&) = delete;
  Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  bool Gone() override;
  std::string LastOpenError() const override { return m_failure.reason; }
  SerialErrorKind LastOpenErrorKind() const override { return m_failure.kind; }

 private:
  bool FailOpen(SerialOpenFailure failure);
  // After a failed call: notes a device that has gone.
  void NoteFailure();

  std::unique_ptr<CommApi> m_api;
  Clock& m_clock;  // only for the read bound of a device that has gone
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  DCB m_savedDcb{};
  DCB m_dcb{};
  COMMTIMEOUTS m_timeouts{};
  SerialOpenFailure m_failure;
  bool m_gone = false;
};

bool Win32SerialDevice::Open(const std::string& path, const LineSettings& settings) {
  if (IsOpen()) {
    // The open device stays as it is; a second opening of the same line is refused.
    m_failure = {SerialErrorKind::Busy, SERIAL_TEXT_ALREADY_OPEN};
    return false;
  }
  m_failure = {};
  if (path.empty() || path == "\\\\.\\") {
    m_failure = {SerialErrorKind::BadName, SERIAL_TEXT_NO_NAME};
    return false;
  }

  // Read and write, no sharing (exclusive), open existing only.
  m_handle = m_api->Open(FromUtf8(path));
  if (m_handle == INVALID_HANDLE_VALUE) {
    m_failure = SystemOpenFailure(m_api->LastError());
    return false;
  }

  ZeroMemory(&m_savedDcb, sizeof m_savedDcb);
  m_savedDcb.DCBlength = sizeof(DCB);
  if (!m_api->GetState(m_handle, &m_savedDcb)) {
    // Opened, but no line settings to take: not a serial port (or a broken driver).
    return FailOpen({SerialErrorKind::NotSerial, SERIAL_TEXT_NOT_SERIAL});
  }
  // The four line settings on top of the driver's own, software flow control off; every
  // other member stays as found.
  m_dcb = WorkingDcb(m_savedDcb, settings);
  if (!m_api->SetState(m_handle, &m_dcb) || !m_api->GetState(m_handle, &m_dcb)) {
    const DWORD err = m_api->LastError();
    return FailOpen(err == ERROR_INVALID_PARAMETER
                        ? SerialOpenFailure{SerialErrorKind::NotSupported, SERIAL_TEXT_BAD_SETTINGS}
                        : SystemOpenFailure(err));
  }

  m_timeouts = PORT_TIMEOUTS;
  m_api->SetTimeouts(m_handle, &m_timeouts);  // result ignored
  m_api->Purge(m_handle, PURGE_RXCLEAR);
  m_api->Purge(m_handle, PURGE_TXCLEAR);
  return true;
}

// The saved settings are not written back: they were never changed.
bool Win32SerialDevice::FailOpen(SerialOpenFailure failure) {
  m_api->Close(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  m_failure = std::move(failure);
  return false;
}

void Win32SerialDevice::Close() {
  if (!IsOpen()) return;
  m_api->SetState(m_handle, &m_savedDcb);  // result ignored
  m_api->Close(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
  m_gone = false;
}

void Win32SerialDevice::NoteFailure() {
  if (IsDeviceGoneError(m_api->LastError())) m_gone = true;
}

bool Win32SerialDevice::Gone() {
  if (!IsOpen()) return false;
  if (!m_gone) {
    // GetCommState changes nothing (ClearCommError would take the line's error mask); it
    // fails once the device has gone.
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!m_api->GetState(m_handle, &dcb)) NoteFailure();
  }
  return m_gone;
}

uint32_t Win32SerialDevice::ClearErrors() {
  if (!IsOpen()) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!m_api->ClearError(m_handle, &errors, &status)) {
    NoteFailure();
    return 0;
  }
  return static_cast<uint32_t>(errors);
}

int Win32SerialDevice::ReadByte(uint8_t* byte) {
  if (!IsOpen()) return 0;
  if (m_gone) {
    // A device that has gone fails every call at once: a caller that reads on regardless
    // still gets the read bound, instead of spinning.
    Deadline(m_clock, READ_BOUND_MS).WaitOut();
    return 0;
  }
  DWORD read = 0;
  if (!m_api->Read(m_handle, byte, 1, &read)) {
    NoteFailure();
    return 0;
  }
  return read == 1 ? 1 : 0;
}

size_t Win32SerialDevice::Write(const uint8_t* data, size_t length) {
  if (!IsOpen() || length > MAXDWORD) return 0;
  DWORD written = 0;
  // A failed WriteFile counts as nothing written, whatever count it left behind.
  if (!m_api->Write(m_handle, data, static_cast<DWORD>(length), &written)) {
    NoteFailure();
    return 0;
  }
  return written <= length ? written : 0;
}

}  // namespace

std::unique_ptr<SerialDevice> MakeWin32SerialDevice(std::unique_ptr<CommApi> api, Clock& clock) {
  return std::make_unique<Win32SerialDevice>(std::move(api), clock);
}

// The comm handle's COMMTIMEOUTS bound its waits; the clock only paces reads of a device
// that has gone.
std::unique_ptr<SerialDevice> MakeLocalSerialDevice(Clock& clock) {
  return MakeWin32SerialDevice(SystemCommApi(), clock);
}
