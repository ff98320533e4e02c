/*
 * Passes each call through to the wrapped device. Received collects read bytes until a frame is
 * complete, the next frame starts or a read brings nothing, and FlushReceived then traces the
 * group and resets the frame state. Write, Close and the destructor flush first, so the trace
 * keeps the order of the line.
 */
#include "tracing_device.h"

#include "output_format.h"
#include "protocol/frame.h"
#include "protocol/hex_dump.h"

TracingDevice::TracingDevice(std::unique_ptr<SerialDevice> inner, Sink trace)
    : m_inner(std::move(inner)), m_trace(std::move(trace)) {}

TracingDevice::~TracingDevice() { FlushReceived(); }

void TracingDevice::Trace(const std::string& line) {
  if (m_trace) m_trace(line);
}

bool TracingDevice::Open(const std::string& path, const LineSettings& settings) {
  if (!m_inner || !m_inner->Open(path, settings)) return false;
  Trace("# " + LineSettingsText(settings));
  return true;
}

void TracingDevice::Close() {
  FlushReceived();
  if (m_inner) m_inner->Close();
}

bool TracingDevice::IsOpen() const { return m_inner && m_inner->IsOpen(); }

uint32_t TracingDevice::ClearErrors() { return m_inner->ClearErrors(); }

// Any count other than one ends the current group, so the bytes received before a pause form one
// line.
int TracingDevice::ReadByte(uint8_t* byte) {
  const int count = m_inner->ReadByte(byte);
  if (count == 1)
    Received(*byte);
  else
    FlushReceived();
  return count;
}

size_t TracingDevice::Write(const uint8_t* data, size_t length) {
  FlushReceived();
  Trace("> " + HexDump(data, length));
  return m_inner->Write(data, length);
}

bool TracingDevice::Gone() { return m_inner && m_inner->Gone(); }

std::string TracingDevice::LastOpenError() const { return m_inner ? m_inner->LastOpenError() : std::string(); }

SerialErrorKind TracingDevice::LastOpenErrorKind() const {
  return m_inner ? m_inner->LastOpenErrorKind() : SerialErrorKind::None;
}

void TracingDevice::Received(uint8_t byte) {
  ++m_bytes;
  if (!m_inFrame && byte == FRAME_START) {
    FlushReceived();  // noise before the frame on a line of its own
    m_inFrame = true;
  }
  m_received.push_back(byte);
  // A frame is complete with its end byte: '<' code length payload checksum '>'.
  if (m_inFrame && m_received.size() >= 3 && m_received.size() == 5u + m_received[2]) {
    if (m_received.back() == FRAME_END) ++m_frames;
    FlushReceived();
  }
}

void TracingDevice::FlushReceived() {
  if (!m_received.empty()) Trace("< " + HexDump(m_received.data(), m_received.size()));
  m_received.clear();
  m_inFrame = false;
}
