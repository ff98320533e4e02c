#pragma once
#include <string>
#include <string_view>

// Conversions at the edges of the core: the core keeps wide text, terminals and files speak
// UTF-8. Wide text is UTF-32 where wchar_t has 32 bits (Linux) and UTF-16 where it has 16
// (Windows); both conversions accept either.

// Lenient: what cannot be converted (a lone surrogate, a malformed or overlong UTF-8
// sequence, an encoded surrogate) becomes U+FFFD, one per bad unit or byte.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// Strict UTF-8 <-> UTF-16: false on malformed input (bad or overlong sequences, surrogates
// encoded in UTF-8, lone surrogates), with `out` untouched. Used where text must be written
// back byte for byte (the .reg store) and by the wide conversions on Windows.
bool Utf8ToUtf16(std::string_view text, std::u16string* out);
bool Utf16ToUtf8(std::u16string_view units, std::string* out);

// Wide text as UTF-16 units and back, lossless: a character above U+FFFF in 32-bit wide text
// becomes a surrogate pair and a pair becomes one character again; a lone surrogate passes
// through as it is. On Windows both are plain copies. Used for registry data.
std::u16string WideToUtf16(const std::wstring& text);
std::wstring Utf16ToWide(std::u16string_view units);

// Appends one code point (a valid scalar value) as UTF-8, or as one or two UTF-16 units.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);
