#pragma once
#include <memory>
#include <ostream>
#include <vector>

#include "serial/serial_device.h"

// A serial device that writes every frame sent ("> 3C 0A 00 0A 3E") and received ("< ...")
// in hex to a stream, passing everything through to the real device. Received bytes are
// grouped into frames by their length byte; bytes outside a frame are shown on their own
// line when the next frame starts or the line falls silent.
class TracingDevice : public SerialDevice {
 public:
  TracingDevice(std::unique_ptr<SerialDevice> inner, std::ostream& stream);
  ~TracingDevice() override;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;

 private:
  void Received(uint8_t byte);
  void FlushReceived();

  std::unique_ptr<SerialDevice> m_inner;
  std::ostream& m_stream;
  std::vector<uint8_t> m_received;
  bool m_inFrame = false;
};

// "3C 0A 00 0A 3E".
std::string HexBytes(const uint8_t* data, size_t length);
