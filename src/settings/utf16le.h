#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Strict conversions between UTF-8 text and UTF-16LE bytes, used by the .reg file store.
// Both refuse malformed input (bad sequences, lone surrogates, odd byte counts) so that what
// is read can be written back byte for byte.
bool Utf16LeToUtf8(const uint8_t* data, size_t size, std::string* out);
bool Utf8ToUtf16Le(const std::string& text, std::vector<uint8_t>* out);
