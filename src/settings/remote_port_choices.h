#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/registry.h"

// The network ports (rfc2217://HOST:PORT, tcp://HOST:PORT) the user has typed into the main
// window's port list, kept in values of their own beside the stored choices of the connection
// lists, so that "lastComPort" and the four indexes stay byte for byte what they always were:
//   "remotePorts"     REG_MULTI_SZ  the ports used, the most recent first, at most 8;
//   "lastRemotePort"  REG_SZ        the network port chosen last; empty once a COM port is
//                                   chosen after it.
// A network name is never written to "lastComPort" (it holds 16 single-byte characters).

inline constexpr size_t MAX_REMOTE_PORTS = 8;
inline constexpr uint32_t REMOTE_PORTS_BYTES = 8192;      // "remotePorts"
inline constexpr uint32_t LAST_REMOTE_PORT_BYTES = 1024;  // "lastRemotePort"

struct RemotePortChoices {
  std::vector<std::wstring> used;  // well-formed names only, the most recent first
  std::wstring last;               // empty: the stored COM port is the choice
};

// The stored network ports; names that are not well-formed network port names are left out,
// as is a value that does not fit its buffer.
RemotePortChoices LoadRemotePortChoices(Registry& registry);

// A network port chosen: it moves to the front of the ports used (the oldest beyond 8 drop
// out) and becomes the last choice. False when it is no well-formed name (nothing is written)
// or the store cannot be written.
bool StoreRemotePortChoice(Registry& registry, const std::wstring& name);

// A COM port chosen after a network one: the last network choice is cleared, the list kept.
bool ClearLastRemotePort(Registry& registry);

// REG_MULTI_SZ data: each name as UTF-16LE with its zero, and one more zero at the end; and
// the names read back from such data (empty names skipped).
std::vector<uint8_t> MultiSzData(const std::vector<std::wstring>& names);
std::vector<std::wstring> MultiSzNames(const std::vector<uint8_t>& data);
