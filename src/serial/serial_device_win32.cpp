// The serial device on Windows: a comm handle with its DCB and COMMTIMEOUTS.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "core/text_convert.h"
#include "serial/serial_device.h"
#include "serial/serial_texts.h"

namespace {

// A read of one byte ends 300 ms after it started, or 40 ms after a byte if more follow;
// a write of n bytes ends after 100 + 10·n ms.
constexpr COMMTIMEOUTS PORT_TIMEOUTS = {
    40,   // ReadIntervalTimeout
    0,    // ReadTotalTimeoutMultiplier
    300,  // ReadTotalTimeoutConstant
    10,   // WriteTotalTimeoutMultiplier
    100,  // WriteTotalTimeoutConstant
};

SerialErrorKind KindOfError(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
      return SerialErrorKind::NotFound;
    // A comm port that another program holds answers "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return SerialErrorKind::Busy;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return SerialErrorKind::BadName;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return SerialErrorKind::NotSupported;
    default:
      return SerialErrorKind::System;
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

class Win32SerialDevice final : public SerialDevice {
 public:
  Win32SerialDevice() = default;
  ~Win32SerialDevice() override { Close(); }
  Win32SerialDevice(const Win32SerialDevice&) = delete;
  Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  std::string LastOpenError() const override { return m_failure.reason; }
  SerialErrorKind LastOpenErrorKind() const override { return m_failure.kind; }

 private:
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  DCB m_savedDcb{};
  DCB m_dcb{};
  COMMTIMEOUTS m_timeouts{};
  SerialOpenFailure m_failure;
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

  // Read and write, no sharing (exclusive), open existing only. The path is the device
  // name itself ("\\.\COM3"): Windows resolves it.
  m_handle = CreateFileW(FromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_handle == INVALID_HANDLE_VALUE) {
    m_failure = SystemOpenFailure(GetLastError());
    return false;
  }

  ZeroMemory(&m_savedDcb, sizeof m_savedDcb);
  ZeroMemory(&m_dcb, sizeof m_dcb);
  m_savedDcb.DCBlength = sizeof(DCB);
  m_dcb.DCBlength = sizeof(DCB);
  bool configured = GetCommState(m_handle, &m_savedDcb) && GetCommState(m_handle, &m_dcb);
  if (configured) {
    // Only the four line settings change; flow control and every other member stay.
    m_dcb.BaudRate = settings.baudRate;
    m_dcb.ByteSize = settings.byteSize;
    m_dcb.Parity = settings.parity;
    m_dcb.StopBits = settings.stopBits;
    configured = SetCommState(m_handle, &m_dcb) && GetCommState(m_handle, &m_dcb);
  }
  if (!configured) {
    // The saved settings are not written back: they were never changed.
    const DWORD err = GetLastError();
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_failure = err == ERROR_INVALID_PARAMETER ? SerialOpenFailure{SerialErrorKind::NotSupported, SERIAL_TEXT_BAD_SETTINGS}
                                               : SystemOpenFailure(err);
    return false;
  }

  m_timeouts = PORT_TIMEOUTS;
  SetCommTimeouts(m_handle, &m_timeouts);  // result ignored
  PurgeComm(m_handle, PURGE_RXCLEAR);
  PurgeComm(m_handle, PURGE_TXCLEAR);
  return true;
}

void Win32SerialDevice::Close() {
  if (!IsOpen()) return;
  SetCommState(m_handle, &m_savedDcb);  // result ignored
  CloseHandle(m_handle);
  m_handle = INVALID_HANDLE_VALUE;
}

uint32_t Win32SerialDevice::ClearErrors() {
  if (!IsOpen()) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(m_handle, &errors, &status)) return 0;
  return static_cast<uint32_t>(errors);
}

int Win32SerialDevice::ReadByte(uint8_t* byte) {
  if (!IsOpen()) return 0;
  DWORD read = 0;
  if (!ReadFile(m_handle, byte, 1, &read, nullptr)) return 0;
  return read == 1 ? 1 : 0;
}

size_t Win32SerialDevice::Write(const uint8_t* data, size_t length) {
  if (!IsOpen() || length > MAXDWORD) return 0;
  DWORD written = 0;
  WriteFile(m_handle, data, static_cast<DWORD>(length), &written, nullptr);
  return written;
}

}  // namespace

// The comm handle's COMMTIMEOUTS bound its waits: no clock of ours is involved.
std::unique_ptr<SerialDevice> MakeSystemSerialDevice(Clock&) { return std::make_unique<Win32SerialDevice>(); }
