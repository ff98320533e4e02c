/*
 * Wraps one SerialDevice behind a port name. Open turns the name into a device path: network names
 * are checked and then passed on unchanged, and other names go through the resolver. It then opens
 * the device with the stored line settings and records why it failed, for LastOpenError and
 * LastOpenErrorKind. Reads, writes and the gone check run under m_lock, and Close takes the same
 * lock, so it cannot close the device in the middle of one of them. The gone flag outlives Close
 * and is cleared only when the next Open starts.
 */
#include "serial/serial_port.h"

#include "core/text_convert.h"
#include "serial/com_name_map.h"
#include "serial/port_address.h"
#include "serial/serial_texts.h"

SerialPort::SerialPort(const std::wstring& name, std::unique_ptr<SerialDevice> device, PortNameResolver resolve)
    : m_name(name),
      m_handle(device ? std::move(device) : MakeSystemSerialDevice()),
      m_resolve(resolve ? std::move(resolve) : [](const std::wstring& n) { return ResolvePortName(n); }),
      m_namesFromMap(!resolve) {}

SerialPort::~SerialPort() { Close(); }

int SerialPort::Open() {
  if (!m_handle) {
    m_openFailure = {SerialErrorKind::NotSupported, SERIAL_TEXT_NO_DEVICE};
    return 1;
  }
  if (m_handle->IsOpen()) {
    // Opening again would lose the open line; it stays open and this attempt fails.
    m_openFailure = {SerialErrorKind::Busy, SERIAL_TEXT_ALREADY_OPEN};
    return 1;
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Cleared before the name is even checked, so an Open that then fails still forgets the
    // previous session's gone state.
    m_deviceGone = false;
  }
  // A network name is read here, so that a malformed one fails as a bad name; the device
  // opens it by the name itself.
  std::optional<std::string> path;
  if (IsRemotePortName(m_name)) {
    const RemotePortParse parse = ParseRemotePortName(ToUtf8(m_name));
    if (!parse.address) {
      m_openFailure = {SerialErrorKind::BadName, parse.error};
      return 1;
    }
    path = ToUtf8(m_name);
  } else {
    path = m_resolve(m_name);
  }
  if (!path) {
    m_openFailure = NameFailure();
    return 1;
  }
  if (m_handle->Open(*path, GetLineSettings())) {
    m_openFailure = {};
    return 0;
  }
  m_openFailure = {m_handle->LastOpenErrorKind(), m_handle->LastOpenError()};
  return 1;
}

SerialOpenFailure SerialPort::NameFailure() const {
  if (m_name.empty()) return {SerialErrorKind::BadName, SERIAL_TEXT_NO_NAME};
  if (m_namesFromMap) {
    if (const std::optional<std::string> target = AbsentPortTarget(m_name)) {
      return {SerialErrorKind::Absent,
              SERIAL_TEXT_ABSENT_PREFIX + ToUtf8(m_name) + " (" + *target + SERIAL_TEXT_ABSENT_SUFFIX};
    }
  }
  return {SerialErrorKind::NotFound, SERIAL_TEXT_UNKNOWN_NAME};
}

std::string SerialPort::LastOpenError() const { return m_openFailure.reason; }

SerialErrorKind SerialPort::LastOpenErrorKind() const { return m_openFailure.kind; }

void SerialPort::Close() {
  if (!m_handle || !m_handle->IsOpen()) return;
  std::lock_guard<std::mutex> guard(m_lock);
  // What closing forgets is kept: the operation that closes the port still tells why it ended.
  if (m_handle->Gone()) m_deviceGone = true;
  m_handle->Close();
}

bool SerialPort::IsOpen() const { return m_handle && m_handle->IsOpen(); }

void SerialPort::SetLineSettings(const LineSettings& settings) {
  m_baudRate = settings.baudRate;
  m_parity = static_cast<uint8_t>(settings.parity);
  m_byteSize = settings.byteSize;
  m_stopBits = static_cast<uint8_t>(settings.stopBits);
}

LineSettings SerialPort::GetLineSettings() const {
  LineSettings s;
  s.baudRate = m_baudRate;
  s.parity = static_cast<Parity>(m_parity);
  s.byteSize = m_byteSize;
  s.stopBits = static_cast<StopBits>(m_stopBits);
  return s;
}

int SerialPort::ReadOneByte(uint8_t* byte) {
  std::lock_guard<std::mutex> guard(m_lock);
  // A nonzero error mask skips the read and returns 0, the same result as a read that got nothing,
  // so a caller cannot tell the two apart.
  if (!IsOpen() || m_handle->ClearErrors() != 0) return 0;
  return m_handle->ReadByte(byte);
}

size_t SerialPort::WriteFrame(const uint8_t* data, size_t length) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!IsOpen() || m_handle->ClearErrors() != 0) return 0;
  return m_handle->Write(data, length);
}

bool SerialPort::DeviceGone() {
  std::lock_guard<std::mutex> guard(m_lock);
  // The device is asked only while the port is open; once the flag is set it is returned without
  // asking the device again.
  if (!m_deviceGone && IsOpen() && m_handle->Gone()) m_deviceGone = true;
  return m_deviceGone;
}
