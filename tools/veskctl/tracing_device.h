#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "serial/serial_device.h"

// A serial device that watches the line of the real device it passes everything to: it
// counts the bytes and the whole frames that came back (for the hints after a failure) and,
// with a trace sink, writes the line settings at open ("# 115200 8N1") and every frame sent
// ("> 3C 0A 00 0A 3E") and received ("< ...") in hex. Received bytes are grouped into frames
// by their length byte; bytes outside a frame are shown on their own line when the next frame
// starts or the line falls silent.
class TracingDevice : public SerialDevice {
 public:
  using Sink = std::function<void(const std::string&)>;
  // `trace` may be empty: then nothing is written, only counted.
  TracingDevice(std::unique_ptr<SerialDevice> inner, Sink trace);
  ~TracingDevice() override;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  bool Gone() override;
  std::string LastOpenError() const override;
  SerialErrorKind LastOpenErrorKind() const override;

  size_t BytesReceived() const { return m_bytes; }
  size_t FramesReceived() const { return m_frames; }

 private:
  void Received(uint8_t byte);
  void FlushReceived();
  void Trace(const std::string& line);

  std::unique_ptr<SerialDevice> m_inner;
  Sink m_trace;
  std::vector<uint8_t> m_received;
  bool m_inFrame = false;
  std::atomic<size_t> m_bytes{0};
  std::atomic<size_t> m_frames{0};
};
