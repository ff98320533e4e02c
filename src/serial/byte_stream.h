#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "serial/serial_error.h"

// One connected stream socket to a serial device server, as the socket device uses it. The
// system's sockets (POSIX / Winsock) implement it; tests script one.
class ByteStream {
 public:
  virtual ~ByteStream() = default;

  // Waits up to `timeoutMs` for bytes and takes what has come (at most `capacity`). Returns
  // the number of bytes, 0 when none came (the wait may end early, e.g. on a signal), or -1
  // once the far end has closed or reset the connection.
  [[nodiscard]] virtual int Receive(uint8_t* buffer, size_t capacity, int64_t timeoutMs) = 0;
  // Sends the buffer within `timeoutMs`; returns the number of bytes sent. A reset
  // connection sends nothing more, and Closed() tells so.
  [[nodiscard]] virtual size_t Send(const uint8_t* data, size_t length, int64_t timeoutMs) = 0;
  // True once the far end has closed or reset the connection and nothing is left to read.
  // Looks without taking a byte or waiting.
  [[nodiscard]] virtual bool Closed() = 0;
};

// A connection attempt: the stream, or why there is none (kind and the system's words).
struct StreamConnection {
  std::unique_ptr<ByteStream> stream;
  SerialOpenFailure failure;
};

// Connects to HOST:PORT, giving up after `timeoutMs` without an answer.
using StreamConnector = std::function<StreamConnection(const std::string& host, uint16_t port, int64_t timeoutMs)>;

// The system's TCP connector (POSIX sockets or Winsock). A name is looked up within the same
// limit as the connection, waited for on `clock` (an address written as digits needs no lookup).
[[nodiscard]] StreamConnector SystemStreamConnector(Clock& clock);
