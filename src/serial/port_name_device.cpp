// The device a port name asks for: a network name (rfc2217://, tcp://) opens the socket
// device, any other name the local serial device of the system.
#include <utility>

#include "serial/port_address.h"
#include "serial/serial_device.h"
#include "serial/serial_texts.h"
#include "serial/socket_serial_device.h"

namespace {

// Sends each call to one of two devices, chosen by the name given to the last Open: the socket
// device for a network name, the local serial device for any other. Each device is made on its
// first use and kept for later opens of the same kind.
class PortNameDevice final : public SerialDevice {
 public:
  explicit PortNameDevice(Clock& clock) : m_clock(clock) {}
  ~PortNameDevice() override { Close(); }
  PortNameDevice(const PortNameDevice&) = delete;
  PortNameDevice& operator=(const PortNameDevice&) = delete;

  bool Open(const std::string& path, const LineSettings& settings) override {
    if (IsOpen()) {
      m_failure = {SerialErrorKind::Busy, SERIAL_TEXT_ALREADY_OPEN};
      // With no current device, LastOpenError and LastOpenErrorKind report this Busy failure
      // instead of asking a device.
      m_current = nullptr;
      return false;
    }
    const bool remote = IsRemotePortName(path);
    // A reference to the member, so a device made here stays stored for the next open of the same
    // kind.
    std::unique_ptr<SerialDevice>& device = remote ? m_remote : m_local;
    if (!device)
      device =
          remote ? MakeSocketSerialDevice(SystemStreamConnector(m_clock), m_clock) : MakeLocalSerialDevice(m_clock);
    // Set before Open, so the chosen device's own failure reason is what LastOpenError reports if
    // it fails.
    m_current = device.get();
    return m_current->Open(path, settings);
  }
  void Close() override {
    if (m_current) m_current->Close();
  }
  bool IsOpen() const override { return m_current && m_current->IsOpen(); }
  uint32_t ClearErrors() override { return m_current ? m_current->ClearErrors() : 0; }
  int ReadByte(uint8_t* byte) override { return m_current ? m_current->ReadByte(byte) : 0; }
  size_t Write(const uint8_t* data, size_t length) override { return m_current ? m_current->Write(data, length) : 0; }
  bool Gone() override { return m_current && m_current->Gone(); }
  // m_failure is read only when there is no current device: before any Open, or after a refused
  // one.
  std::string LastOpenError() const override { return m_current ? m_current->LastOpenError() : m_failure.reason; }
  SerialErrorKind LastOpenErrorKind() const override {
    return m_current ? m_current->LastOpenErrorKind() : m_failure.kind;
  }

 private:
  Clock& m_clock;
  std::unique_ptr<SerialDevice> m_local;
  std::unique_ptr<SerialDevice> m_remote;
  SerialDevice* m_current = nullptr;  // the device of the last Open
  SerialOpenFailure m_failure;
};

}  // namespace

std::unique_ptr<SerialDevice> MakeSystemSerialDevice(Clock& clock) { return std::make_unique<PortNameDevice>(clock); }
