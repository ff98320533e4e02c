#pragma once
#include <string>

// Conversions at the edges of the core: the core keeps wide text, terminals and files speak UTF-8.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
// Appends one code point (a valid scalar value) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
