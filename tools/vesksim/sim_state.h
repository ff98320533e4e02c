#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the virtual modem knows about itself: identity, the settings it works with,
// its place in the mesh network and, as a coordinator, its table of routers.

// The modem's own serial interface, as the codes that travel on the wire.
struct SimInterface {
  uint8_t baud = 128;      // 1 = 1200 ... 128 = 115200
  uint8_t dataBits = 1;    // 1 = eight, 2 = nine
  uint8_t parity = 1;      // 1 = none, 2 = even, 4 = odd
  uint8_t stopBits = 1;    // 1 = one, 2 = two
  uint8_t timeoutMs = 10;  // 0..255
  bool operator==(const SimInterface&) const = default;
};

struct SimRouter {
  std::string serialNumber;  // nine single-byte characters
  std::array<uint8_t, 8> mac{};
  uint16_t networkAddress = 0;
  uint16_t parentAddress = 0;
  uint8_t restartReason = 0;
  bool operator==(const SimRouter&) const = default;
};

struct SimNetwork {
  uint8_t currentChannel = 11;  // 0xFF = none
  uint8_t status = 9;           // network status code
  uint16_t address = 0;
  uint16_t parentAddress = 0;
  std::array<uint8_t, 8> parentMac{};
  std::array<uint8_t, 8> coordinatorMac{};
  uint8_t neighbourCount = 0;  // 0xFF = unknown
  std::vector<uint16_t> blackList;
  bool operator==(const SimNetwork&) const = default;
};

struct SimState {
  std::string serialNumber;
  std::array<uint8_t, 8> mac{};
  std::array<uint8_t, 4> softwareVersion{};
  uint8_t hardwareVersion = 0;
  std::array<uint8_t, 6> typeDesignation{};
  bool coordinator = true;
  uint16_t panId = 0;
  uint32_t channelMask = 0;  // bits 11..26 = channels 1..16
  SimInterface uart;
  SimNetwork network;
  std::vector<SimRouter> routers;
  bool operator==(const SimState&) const = default;
};

// A coordinator (or router) as it leaves the factory, with `routerCount` routers in its table.
SimState DefaultSimState(bool coordinator, int routerCount);
// `routerCount` generated routers (serial numbers 200000001 on).
std::vector<SimRouter> GeneratedRouters(int routerCount);

// JSON text of a state, and back. Parsing throws std::runtime_error with a readable reason.
std::string SimStateToJson(const SimState& state);
SimState SimStateFromJson(const std::string& text);

// Loads a state file; nothing when it does not exist. Throws on an unreadable or malformed file.
std::optional<SimState> LoadSimState(const std::string& path);
// Writes the file atomically (WriteFileAtomically: a temporary file beside it, flushed, renamed).
// False with `error` set when it cannot be written.
bool SaveSimState(const std::string& path, const SimState& state, std::string* error);
