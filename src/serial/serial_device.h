#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/clock.h"
#include "serial/line_settings.h"
#include "serial/serial_error.h"

// The OS end of one serial port: the counterpart of a Win32 comm handle with its DCB and
// COMMTIMEOUTS. SerialPort adds the lock and the access pattern on top of it.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Opens the device at `path` (UTF-8: a device file such as /dev/ttyUSB0, or \\.\COM3 on
  // Windows; SerialPort resolves port names to it) exclusively, saves the device's line
  // settings, applies `settings` on top of them, sets the read/write bounds and purges both
  // directions. False on any failure, with the device left closed.
  [[nodiscard]] virtual bool Open(const std::string& path, const LineSettings& settings) = 0;
  // Writes the saved settings back (result ignored) and closes. No-op when closed.
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;

  // Error mask of the line since the last call (0 = no error); clears it.
  [[nodiscard]] virtual uint32_t ClearErrors() = 0;
  // Reads one byte, waiting at most 300 ms. Returns 1 with the byte, or 0 with none.
  [[nodiscard]] virtual int ReadByte(uint8_t* byte) = 0;
  // Writes the whole buffer within 100 + 10·n ms; returns the number of bytes written.
  [[nodiscard]] virtual size_t Write(const uint8_t* data, size_t length) = 0;
  // True once the open device has gone (a USB adapter pulled out, the far end of a
  // pseudo-terminal closed: a hang-up or an I/O error), which a read that merely found no
  // byte is not. Looks without reading or waiting; stays true until the device is closed.
  [[nodiscard]] virtual bool Gone() { return false; }

  // Why the last Open failed: the system's reason in its own words (UTF-8) and its kind.
  // Empty / None after a successful Open and for devices that cannot tell.
  [[nodiscard]] virtual std::string LastOpenError() const { return {}; }
  [[nodiscard]] virtual SerialErrorKind LastOpenErrorKind() const { return SerialErrorKind::None; }
};

// The device of this system for any port name: a network name (rfc2217://HOST:PORT,
// tcp://HOST:PORT) opens the socket device, any other the local serial device. The bounds of
// the socket device, and of the local one on Linux, run on `clock`; tests give a virtual one.
[[nodiscard]] std::unique_ptr<SerialDevice> MakeSystemSerialDevice(Clock& clock = SystemClock());
// The local serial device of this operating system (termios on Linux, Win32 comm API on Windows).
[[nodiscard]] std::unique_ptr<SerialDevice> MakeLocalSerialDevice(Clock& clock = SystemClock());
