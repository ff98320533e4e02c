#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the payloads of the modem's frames carry, for both sides of the line: numbers of several
// bytes (most significant byte first), serial numbers and MACs, the channel mask, the router
// table's entries, and the result codes of the network commands.

// --- Numbers of several bytes, most significant byte first.
constexpr uint16_t Big16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }
constexpr uint32_t Big32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}
constexpr std::array<uint8_t, 2> Big16Bytes(uint16_t value) {
  return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}
constexpr std::array<uint8_t, 4> Big32Bytes(uint32_t value) {
  return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}
void AppendBig16(std::vector<uint8_t>& out, uint16_t value);
void AppendBig32(std::vector<uint8_t>& out, uint32_t value);

// --- Identities: nine single-byte characters of a serial number, eight bytes of a MAC.
inline constexpr size_t SERIAL_NUMBER_LENGTH = 9;
inline constexpr size_t MAC_LENGTH = 8;
// Eight lower-case hex byte pairs separated by ':', in the order received.
std::wstring MacAddressText(const uint8_t* mac);
// A short network address, high byte first: four lower-case hex digits.
std::wstring NetworkAddressText(const uint8_t* address);
inline std::wstring NetworkAddressText(uint16_t address) { return NetworkAddressText(Big16Bytes(address).data()); }

// --- The channel list: a 32-bit mask in which bits 11 to 26 stand for the sixteen frequency
// channels 1 to 16. No other bit belongs to a channel.
inline constexpr int CHANNEL_COUNT = 16;
// The bit of channel 1 to 16; 0 for a number outside that range.
constexpr uint32_t ChannelBit(int channel) {
  return channel >= 1 && channel <= CHANNEL_COUNT ? uint32_t{1} << (10 + channel) : 0;
}
// Every channel: 0x7FFF800.
inline constexpr uint32_t CHANNEL_MASK_ALL = ((uint32_t{1} << CHANNEL_COUNT) - 1) << 11;

// --- INFO TABLE: each fragment carries the size of the whole table (2 bytes), 2 bytes the PC
// does not examine, then up to ten entries of 24 bytes.
inline constexpr size_t INFO_TABLE_HEADER_SIZE = 4;
inline constexpr size_t ROUTER_ENTRIES_PER_FRAGMENT = 10;
inline constexpr size_t ROUTER_ENTRY_SIZE = 24;
inline constexpr size_t ROUTER_ENTRY_SERIAL_NUMBER = 0;
inline constexpr size_t ROUTER_ENTRY_MAC = 9;
inline constexpr size_t ROUTER_ENTRY_NETWORK_ADDRESS = 17;
inline constexpr size_t ROUTER_ENTRY_PARENT_ADDRESS = 19;
inline constexpr size_t ROUTER_ENTRY_RESTART_REASON = 21;  // bytes 22 and 23 are not examined
// INFO TABLE CLEAR is INFO TABLE with this one payload byte.
inline constexpr uint8_t INFO_TABLE_CLEAR_PAYLOAD = 0x01;

// One entry of the router table as the wire carries it.
struct RouterEntryBytes {
  std::array<uint8_t, SERIAL_NUMBER_LENGTH> serialNumber{};
  std::array<uint8_t, MAC_LENGTH> mac{};
  uint16_t networkAddress = 0;
  uint16_t parentAddress = 0;
  uint8_t restartReason = 0;
};
RouterEntryBytes ReadRouterEntry(const uint8_t* entry);
// Appends the 24 bytes of an entry; the two bytes not examined are zero.
void AppendRouterEntry(std::vector<uint8_t>& out, const RouterEntryBytes& entry);

// --- LEAVE NET: the request carries a sequence byte and the router's serial number; both
// replies carry the result in payload byte 10.
inline constexpr size_t LEAVE_NET_RESULT_BYTE = 10;
// First reply.
inline constexpr uint8_t LEAVE_NET_ACCEPTED = 0x01;
inline constexpr uint8_t LEAVE_NET_S_FALSE = 0x04;
inline constexpr uint8_t LEAVE_NET_ALREADY_RUNNING = 0x22;
inline constexpr uint8_t LEAVE_NET_ROUTER_NOT_FOUND = 0x80;
// Second reply.
inline constexpr uint8_t LEAVE_NET_EXCLUDED = 0x02;
inline constexpr uint8_t LEAVE_NET_A_FALSE = 0x08;

// --- BRIDGE: the request carries SN1 and SN2; the reply's byte 0 is the result.
inline constexpr uint8_t BRIDGE_RESULT_ON = 1;
inline constexpr uint8_t BRIDGE_RESULT_OFF = 2;
inline constexpr uint8_t BRIDGE_RESULT_BUSY = 4;
inline constexpr uint8_t BRIDGE_RESULT_NO_ROUTER = 128;

// --- NET START: the reply's byte 0 is 4 when the network was started.
inline constexpr uint8_t NET_START_DONE = 4;
