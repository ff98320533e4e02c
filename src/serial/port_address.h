#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A port behind a serial device server on the network: `rfc2217://HOST:PORT` (Telnet with the
// COM-PORT-OPTION: this PC sets the line settings of the remote port) or `tcp://HOST:PORT` (a
// raw byte stream; the line settings are the server's). HOST is a name, an IPv4 address or an
// IPv6 address in brackets ([::1]); PORT is 1 to 65535.
enum class RemoteScheme : uint8_t { Rfc2217, Tcp };

struct RemotePortAddress {
  RemoteScheme scheme = RemoteScheme::Rfc2217;
  std::string host;  // without the brackets of an IPv6 address
  uint16_t port = 0;

  bool operator==(const RemotePortAddress&) const = default;
};

// The outcome of reading a remote port name: the address, or why the name is malformed.
struct RemotePortParse {
  std::optional<RemotePortAddress> address;
  std::string error;  // empty when the address was read
};

// True when the name is meant as a network port: it starts with a scheme and "://" (any
// scheme; an unknown one is a malformed remote name, not a device path).
[[nodiscard]] bool IsRemotePortName(std::string_view name);
[[nodiscard]] bool IsRemotePortName(const std::wstring& name);

// Reads a remote port name; malformed ones (unknown scheme, no host, no port, a port out of
// range, anything after the port) give the reason.
[[nodiscard]] RemotePortParse ParseRemotePortName(std::string_view name);

// "host:port" as it is dialled, with an IPv6 address in brackets ([::1]:2217).
[[nodiscard]] std::string RemoteEndpointText(const RemotePortAddress& address);
