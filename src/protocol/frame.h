#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Wire frame: '<' code length payload checksum '>'; checksum = XOR of code, length and payload.
inline constexpr uint8_t FRAME_START = 0x3C;
inline constexpr uint8_t FRAME_END = 0x3E;
inline constexpr uint8_t RESPONSE_BIT = 0x40;

// Request codes.
inline constexpr uint8_t CMD_SAVE = 0x01;
inline constexpr uint8_t CMD_PORT_SETTINGS = 0x02;
inline constexpr uint8_t CMD_PAN_ID = 0x03;
inline constexpr uint8_t CMD_CHANNEL_LIST = 0x04;
inline constexpr uint8_t CMD_DEVICE_TYPE = 0x08;
inline constexpr uint8_t CMD_MAC_ADDRESS = 0x09;
inline constexpr uint8_t CMD_SERIAL_NUMBER = 0x0A;
inline constexpr uint8_t CMD_SOFTWARE_VERSION = 0x0F;
inline constexpr uint8_t CMD_HARDWARE_VERSION = 0x10;
inline constexpr uint8_t CMD_CURRENT_CHANNEL = 0x11;
inline constexpr uint8_t CMD_NETWORK_ADDRESS = 0x12;
inline constexpr uint8_t CMD_PARENT_ADDRESS = 0x13;
inline constexpr uint8_t CMD_COORDINATOR_MAC = 0x14;
inline constexpr uint8_t CMD_PARENT_MAC = 0x15;
inline constexpr uint8_t CMD_NETWORK_STATUS = 0x16;
inline constexpr uint8_t CMD_NEIGHBOUR_COUNT = 0x17;
inline constexpr uint8_t CMD_BLACK_LIST = 0x18;
inline constexpr uint8_t CMD_INFO_TABLE = 0x85;
inline constexpr uint8_t CMD_LEAVE_NET = 0x8A;
inline constexpr uint8_t CMD_NET_START = 0x8B;
inline constexpr uint8_t CMD_BRIDGE = 0x8C;

// Event frames the modem sends on its own.
inline constexpr uint8_t EVENT_DEVICE_START = 0x4D;  // 'M'
inline constexpr uint8_t EVENT_DEVICE_ERROR = 0x4B;  // 'K'

uint8_t FrameChecksum(uint8_t code, const uint8_t* payload, size_t length);
// Builds a whole frame; payloads above 255 bytes are cut to 255.
std::vector<uint8_t> BuildFrame(uint8_t code, const uint8_t* payload = nullptr, size_t length = 0);
inline std::vector<uint8_t> BuildFrame(uint8_t code, const std::vector<uint8_t>& payload) {
  return BuildFrame(code, payload.data(), payload.size());
}
