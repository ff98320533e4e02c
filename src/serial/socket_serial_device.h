#pragma once
#include <memory>

#include "core/clock.h"
#include "serial/byte_stream.h"
#include "serial/serial_device.h"

// A port on a serial device server, opened by its network name (see port_address.h):
// rfc2217://HOST:PORT speaks Telnet with the COM-PORT-OPTION, so the line settings are set on
// the remote port at open (after its own have been asked for) and put back at close, and the
// remote buffers are purged; tcp://HOST:PORT is the raw byte stream with the server's
// settings. Reads and writes keep the bounds of a local port (one byte within 300 ms; a
// frame within 100 + 10·n ms) on `clock`. A closed or reset connection is a device that has
// gone.
[[nodiscard]] std::unique_ptr<SerialDevice> MakeSocketSerialDevice(StreamConnector connect, Clock& clock);

// How long the socket device waits for the connection, and for the server's answers to the
// negotiation and to the line settings.
inline constexpr int64_t REMOTE_CONNECT_TIMEOUT_MS = 3000;
inline constexpr int64_t REMOTE_ANSWER_TIMEOUT_MS = 3000;
// How long closing waits for the server to confirm the settings put back.
inline constexpr int64_t REMOTE_RESTORE_TIMEOUT_MS = 1000;
