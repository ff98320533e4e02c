/*
 * Keeps the virtual modem's SimState in a JSON file and builds factory defaults for it.
 * SimStateToJson writes MACs as colon-separated hex, 16-bit values as hex text and bytes as plain
 * numbers. SimStateFromJson reads the same names back, checking each field with the helpers below,
 * which throw std::runtime_error with a "state: " prefix at the first bad field. LoadSimState adds
 * the path to that message and tells a missing file apart, and SaveSimState writes through
 * WriteFileAtomically. DefaultSimState and GeneratedRouters give a complete state without any
 * file.
 */
#include "sim_state.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/file_io.h"
#include "core/text_convert.h"
#include "protocol/wire_payload.h"

using nlohmann::json;

namespace {

// A MAC as the record shows it: eight lower-case hex byte pairs separated by ':'.
std::string MacText(const std::array<uint8_t, MAC_LENGTH>& mac) { return ToUtf8(MacAddressText(mac.data())); }

// A 16-bit value as four lower-case hex digits, like the network addresses.
std::string Hex16(uint16_t value) { return ToUtf8(NetworkAddressText(value)); }

[[noreturn]] void Malformed(const std::string& what) { throw std::runtime_error("state: " + what); }

// Reads N hex pairs joined by single colons, in either case, so "00:1b:c5:0c:60:00:00:02" gives 8
// bytes. The sixteen-digit form that --mac accepts is refused here.
template <size_t N>
std::array<uint8_t, N> ParseMac(const json& value, const char* name) {
  if (!value.is_string()) Malformed(std::string(name) + " must be a text");
  const std::string text = value.get<std::string>();
  std::array<uint8_t, N> bytes{};
  size_t pos = 0;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ':')
        Malformed(std::string(name) + " is not " + std::to_string(N) + " hex bytes separated by ':'");
      ++pos;
    }
    if (pos + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[pos])) ||
        !std::isxdigit(static_cast<unsigned char>(text[pos + 1])))
      Malformed(std::string(name) + " is not " + std::to_string(N) + " hex bytes separated by ':'");
    bytes[i] = static_cast<uint8_t>(std::stoul(text.substr(pos, 2), nullptr, 16));
    pos += 2;
  }
  // Any text after the last pair, such as a ninth pair or a trailing colon, is refused.
  if (pos != text.size()) Malformed(std::string(name) + " is too long");
  return bytes;
}

// Accepts one to four hex digits even though the message says four: "42" gives 0x0042 and "12345"
// is refused.
uint16_t ParseHex16(const json& value, const char* name) {
  if (!value.is_string()) Malformed(std::string(name) + " must be four hex digits");
  const std::string text = value.get<std::string>();
  if (text.empty() || text.size() > 4) Malformed(std::string(name) + " must be four hex digits");
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) Malformed(std::string(name) + " must be four hex digits");
  return static_cast<uint16_t>(std::stoul(text, nullptr, 16));
}

// Floats, booleans and texts fail is_number_integer, so 1.0 and "7" are refused along with 256 and
// -1.
uint8_t ParseByte(const json& value, const char* name) {
  if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 255)
    Malformed(std::string(name) + " must be a number 0..255");
  return static_cast<uint8_t>(value.get<int64_t>());
}

template <size_t N>
std::array<uint8_t, N> ParseByteArray(const json& value, const char* name) {
  if (!value.is_array() || value.size() != N)
    Malformed(std::string(name) + " must hold " + std::to_string(N) + " numbers");
  std::array<uint8_t, N> bytes{};
  for (size_t i = 0; i < N; ++i) bytes[i] = ParseByte(value[i], name);
  return bytes;
}

// Fewer than nine characters, even none, pass here, unlike --serial, which takes exactly nine
// printable ones.
std::string ParseSerial(const json& value, const char* name) {
  if (!value.is_string()) Malformed(std::string(name) + " must be a text");
  std::string text = value.get<std::string>();
  // Serial numbers travel as nine single-byte characters; only ASCII is kept in the file.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) Malformed(std::string(name) + " must be ASCII");
  if (text.size() > 9) Malformed(std::string(name) + " has more than nine characters");
  return text;
}

// A parent that is not an object is reported as a missing field, so "uart": 5 fails with "missing
// baudCode".
const json& Field(const json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) Malformed(std::string("missing ") + name);
  return object.at(name);
}

}  // namespace

// Router i (from 0) gets a serial of "2" followed by i+1 in eight digits, a MAC ending in i+1 as
// two bytes, and network address i+1. For i = 12 that is serial 200000013, MAC ending 00:0d,
// address 0x000d, parent 0x0003 and restart reason 8.
std::vector<SimRouter> GeneratedRouters(int routerCount) {
  std::vector<SimRouter> routers;
  for (int i = 0; i < routerCount; ++i) {
    SimRouter r;
    r.serialNumber = fmt::format("2{:08d}", i + 1);
    r.mac = {0x00, 0x1b, 0xc5, 0x0c, 0x61, 0x00, static_cast<uint8_t>((i + 1) >> 8), static_cast<uint8_t>(i + 1)};
    r.networkAddress = static_cast<uint16_t>(0x0001 + i);
    // The first ten hang on the coordinator, the others on an earlier router.
    r.parentAddress = i < 10 ? 0x0000 : static_cast<uint16_t>(0x0001 + (i % 10));
    static const uint8_t reasons[] = {0, 1, 2, 4, 8, 16, 32, 64};
    // Reasons repeat every eight routers, so routers 0 and 8 share one.
    r.restartReason = reasons[i % 8];
    routers.push_back(r);
  }
  return routers;
}

// Coordinator and router defaults differ in serial, MAC, status, address and parent. Only a
// coordinator gets generated routers.
SimState DefaultSimState(bool coordinator, int routerCount) {
  SimState s;
  s.serialNumber = coordinator ? "100000001" : "200000099";
  s.mac = {0x00, 0x1b, 0xc5, 0x0c, 0x60, 0x00, 0x00, static_cast<uint8_t>(coordinator ? 0x01 : 0x63)};
  s.softwareVersion = {1, 4, 2, 17};
  s.hardwareVersion = 0x12;
  s.typeDesignation = {2, 4, 1, 0, 0, 1};
  s.coordinator = coordinator;
  s.panId = 0x1a2b;
  // Bits 11 through 26 are set, which covers all sixteen channels.
  s.channelMask = 0x7FFF800;
  s.uart = SimInterface{};
  s.network.currentChannel = 11;
  s.network.status = coordinator ? 9 : 7;
  s.network.address = coordinator ? 0x0000 : 0x0042;
  // A coordinator has no parent, shown as address 0xFFFF and an all-0xFF MAC. A router's parent is
  // the default coordinator MAC ending 01.
  s.network.parentAddress = coordinator ? 0xFFFF : 0x0000;
  s.network.parentMac = coordinator ? std::array<uint8_t, 8>{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}
                                    : std::array<uint8_t, 8>{0x00, 0x1b, 0xc5, 0x0c, 0x60, 0x00, 0x00, 0x01};
  s.network.coordinatorMac = {0x00, 0x1b, 0xc5, 0x0c, 0x60, 0x00, 0x00, 0x01};
  // A coordinator's count is capped at ten, matching the routers GeneratedRouters hangs directly
  // on it; a router's count is fixed at 2.
  s.network.neighbourCount = static_cast<uint8_t>(coordinator ? (routerCount < 10 ? routerCount : 10) : 2);
  s.network.blackList = {0x1234, 0x0005};
  if (coordinator) s.routers = GeneratedRouters(routerCount);
  return s;
}

// Names and forms must match SimStateFromJson so that a saved state loads back equal. Byte arrays
// become JSON arrays of numbers, and the text ends with a newline.
std::string SimStateToJson(const SimState& s) {
  json j;
  j["serialNumber"] = s.serialNumber;
  j["macAddress"] = MacText(s.mac);
  j["softwareVersion"] = s.softwareVersion;
  j["hardwareVersion"] = s.hardwareVersion;
  j["typeDesignation"] = s.typeDesignation;
  j["mode"] = s.coordinator ? "coordinator" : "router";
  j["panId"] = Hex16(s.panId);
  j["channelMask"] = s.channelMask;
  j["uart"] = {{"baudCode", s.uart.baud},
               {"dataBitsCode", s.uart.dataBits},
               {"parityCode", s.uart.parity},
               {"stopBitsCode", s.uart.stopBits},
               {"timeoutMs", s.uart.timeoutMs}};
  json blackList = json::array();
  for (uint16_t entry : s.network.blackList) blackList.push_back(Hex16(entry));
  j["network"] = {{"currentChannel", s.network.currentChannel}, {"status", s.network.status},
                  {"address", Hex16(s.network.address)},        {"parentAddress", Hex16(s.network.parentAddress)},
                  {"parentMac", MacText(s.network.parentMac)},  {"coordinatorMac", MacText(s.network.coordinatorMac)},
                  {"neighbourCount", s.network.neighbourCount}, {"blackList", blackList}};
  json routers = json::array();
  for (const auto& r : s.routers)
    routers.push_back({{"serialNumber", r.serialNumber},
                       {"macAddress", MacText(r.mac)},
                       {"networkAddress", Hex16(r.networkAddress)},
                       {"parentAddress", Hex16(r.parentAddress)},
                       {"restartReason", r.restartReason}});
  j["routers"] = routers;
  return j.dump(2) + "\n";
}

SimState SimStateFromJson(const std::string& text) {
  json j;
  try {
    // A syntax error becomes the same runtime_error as a bad field, so callers catch one type.
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    Malformed(std::string("not JSON: ") + e.what());
  }
  SimState s;
  s.serialNumber = ParseSerial(Field(j, "serialNumber"), "serialNumber");
  s.mac = ParseMac<8>(Field(j, "macAddress"), "macAddress");
  s.softwareVersion = ParseByteArray<4>(Field(j, "softwareVersion"), "softwareVersion");
  s.hardwareVersion = ParseByte(Field(j, "hardwareVersion"), "hardwareVersion");
  s.typeDesignation = ParseByteArray<6>(Field(j, "typeDesignation"), "typeDesignation");
  const json& mode = Field(j, "mode");
  // A mode that is not text compares unequal to both names and is refused.
  if (mode != "coordinator" && mode != "router") Malformed("mode must be \"coordinator\" or \"router\"");
  s.coordinator = mode == "coordinator";
  s.panId = ParseHex16(Field(j, "panId"), "panId");
  const json& mask = Field(j, "channelMask");
  // The range is checked on the int64 value, so a negative or wider-than-32-bit mask is refused
  // rather than cut down by the cast.
  if (!mask.is_number_integer() || mask.get<int64_t>() < 0 || mask.get<int64_t>() > 0xFFFFFFFFll)
    Malformed("channelMask must be a 32-bit number");
  s.channelMask = static_cast<uint32_t>(mask.get<int64_t>());
  const json& uart = Field(j, "uart");
  s.uart.baud = ParseByte(Field(uart, "baudCode"), "uart.baudCode");
  s.uart.dataBits = ParseByte(Field(uart, "dataBitsCode"), "uart.dataBitsCode");
  s.uart.parity = ParseByte(Field(uart, "parityCode"), "uart.parityCode");
  s.uart.stopBits = ParseByte(Field(uart, "stopBitsCode"), "uart.stopBitsCode");
  s.uart.timeoutMs = ParseByte(Field(uart, "timeoutMs"), "uart.timeoutMs");
  const json& net = Field(j, "network");
  s.network.currentChannel = ParseByte(Field(net, "currentChannel"), "network.currentChannel");
  s.network.status = ParseByte(Field(net, "status"), "network.status");
  s.network.address = ParseHex16(Field(net, "address"), "network.address");
  s.network.parentAddress = ParseHex16(Field(net, "parentAddress"), "network.parentAddress");
  s.network.parentMac = ParseMac<8>(Field(net, "parentMac"), "network.parentMac");
  s.network.coordinatorMac = ParseMac<8>(Field(net, "coordinatorMac"), "network.coordinatorMac");
  s.network.neighbourCount = ParseByte(Field(net, "neighbourCount"), "network.neighbourCount");
  const json& blackList = Field(net, "blackList");
  if (!blackList.is_array() || blackList.size() > 127)
    Malformed("network.blackList must be a list of at most 127 entries");
  for (const auto& entry : blackList) s.network.blackList.push_back(ParseHex16(entry, "network.blackList entry"));
  const json& routers = Field(j, "routers");
  // Each router is checked like the top level. The first bad one stops loading, and its message
  // names the field but not the router's position.
  if (!routers.is_array() || routers.size() > 0xFFFF) Malformed("routers must be a list");
  for (const auto& r : routers) {
    SimRouter router;
    router.serialNumber = ParseSerial(Field(r, "serialNumber"), "routers.serialNumber");
    router.mac = ParseMac<8>(Field(r, "macAddress"), "routers.macAddress");
    router.networkAddress = ParseHex16(Field(r, "networkAddress"), "routers.networkAddress");
    router.parentAddress = ParseHex16(Field(r, "parentAddress"), "routers.parentAddress");
    router.restartReason = ParseByte(Field(r, "restartReason"), "routers.restartReason");
    s.routers.push_back(router);
  }
  return s;
}

std::optional<SimState> LoadSimState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a missing file means no state; any other open failure throws with the system's reason.
    if (errno == ENOENT) return std::nullopt;
    throw std::runtime_error(path + ": " + std::strerror(errno));
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return SimStateFromJson(text.str());
  } catch (const std::runtime_error& e) {
    // The path leads the message, as in "<path>: state: missing panId".
    throw std::runtime_error(path + ": " + e.what());
  }
}

bool SaveSimState(const std::string& path, const SimState& state, std::string* error) {
  std::string reason;
  // `error` may be null, and it is written only on failure.
  if (WriteFileAtomically(path, SimStateToJson(state), &reason)) return true;
  if (error) *error = path + ": " + reason;
  return false;
}
