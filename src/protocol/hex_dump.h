#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bytes of the line as the traces and logs show them: two upper-case hex digits per byte,
// separated by single spaces ("3C 0A 00 0A 3E").
std::string HexDump(const uint8_t* data, size_t length);
inline std::string HexDump(const std::vector<uint8_t>& bytes) { return HexDump(bytes.data(), bytes.size()); }
