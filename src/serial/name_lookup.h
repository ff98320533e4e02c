#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "serial/serial_error.h"

// The name of a serial device server looked up within the one connect limit: the system's
// resolver can take far longer (tries and time-outs per name server), so it runs on a thread of
// its own and the open waits for it on the clock.

// One address of a host, as the system's resolver gives it: what a socket for it is made with
// and the socket address itself, as bytes.
struct HostAddress {
  int family = 0;
  int socketType = 0;
  int protocol = 0;
  std::vector<uint8_t> socketAddress;
};

// The addresses of a host, or why there are none.
struct HostLookup {
  std::vector<HostAddress> addresses;
  SerialOpenFailure failure;  // kind None when there are addresses
};

using NameResolver = std::function<HostLookup(const std::string& host, uint16_t port)>;

// How often the open looks whether the lookup has ended.
inline constexpr int64_t NAME_LOOKUP_STEP_MS = 5;

// Runs `resolve` on a thread of its own and waits on `clock` for its answer, at most
// `limitMs`. A lookup that has not ended then is left to end by itself (its answer is
// dropped) and the result is a HostUnknown failure saying the lookup took too long.
HostLookup LookUpWithin(const NameResolver& resolve, const std::string& host, uint16_t port, int64_t limitMs,
                        Clock& clock);

// The system's resolver: the addresses of `host`, with `numericOnly` only when it is written as an
// address (no name service asked); the result is the resolver's own code.
using SystemResolve = int (*)(const std::string& host, uint16_t port, bool numericOnly, HostLookup* lookup);

// A host written as an address is that address at once; for a name (the resolver's code
// `isNameCode` for numericOnly) the name is looked up with LookUpWithin.
HostLookup LookUpHost(SystemResolve resolve, int isNameCode, const std::string& host, uint16_t port, int64_t limitMs,
                      Clock& clock);
