#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "serial/line_settings.h"
#include "serial/serial_device.h"
#include "serial/serial_error.h"

// The device path a port name stands for (see ResolvePortName); nothing when the name is
// empty, unknown or absent.
using PortNameResolver = std::function<std::optional<std::string>(const std::wstring& name)>;

// The PC end of the serial line for one operation.
class SerialPort {
 public:
  // `device` defaults to the system device and `resolve` to the machine's COM-name map;
  // tests pass a scripted device and names of their own.
  explicit SerialPort(const std::wstring& name, std::unique_ptr<SerialDevice> device = nullptr,
                      PortNameResolver resolve = nullptr);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Resolves the name to its device path, then opens the device with the line settings.
  [[nodiscard]] int Open();  // 0 = open and configured, 1 = failure (port closed; an open port stays open)
  void Close();              // restores the saved settings; nothing on a closed port
  [[nodiscard]] bool IsOpen() const;

  void SetLineSettings(const LineSettings& settings);
  [[nodiscard]] LineSettings GetLineSettings() const;

  // Access pattern: under m_lock, clear the line errors and, only if the mask is 0,
  // make one read of one byte / one write of the whole frame.
  // Returns the number of bytes read (0 or 1); 0 also when no read took place.
  [[nodiscard]] int ReadOneByte(uint8_t* byte);
  // Returns the number of bytes written; 0 when no write took place.
  [[nodiscard]] size_t WriteFrame(const uint8_t* data, size_t length);
  // True once the open device has gone (unplugged, its far end closed); it stays so after
  // the port is closed, until the next Open. Looks without reading or waiting.
  [[nodiscard]] bool DeviceGone();

  // Why the last Open failed, in the system's words (UTF-8), and its kind; empty / None
  // after a successful Open. Front ends show the reason below the fixed failure message.
  [[nodiscard]] std::string LastOpenError() const;
  [[nodiscard]] SerialErrorKind LastOpenErrorKind() const;

  std::wstring m_name;                     // COM3, or a device path
  std::unique_ptr<SerialDevice> m_handle;  // the device; closed while the port is closed
  std::mutex m_lock;
  uint32_t m_baudRate = 2048;
  uint8_t m_parity = 0;
  uint8_t m_byteSize = 8;
  uint8_t m_stopBits = 0;

 private:
  // Why the name gave no device: none, unknown, or (names of the machine's map) absent.
  SerialOpenFailure NameFailure() const;

  PortNameResolver m_resolve;
  bool m_namesFromMap;  // names resolved by the machine's COM-name map
  SerialOpenFailure m_openFailure;
  bool m_deviceGone = false;  // guarded by m_lock
};
