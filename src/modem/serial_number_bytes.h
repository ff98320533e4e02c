#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/wire_payload.h"

// The wire bytes of a serial number: one byte per character, zero bytes up to nine.
// Nothing when the text is longer than nine characters or holds a character above U+00FF,
// which one byte cannot carry.
std::optional<std::array<uint8_t, SERIAL_NUMBER_LENGTH>> SerialNumberBytes(const std::wstring& serialNumber);
