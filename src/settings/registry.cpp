/*
 * Helpers shared by the registry backends: ASCII-only case folding for names, and the
 * little-endian byte forms of DWORD and SZ data.
 */
#include "settings/registry.h"

#include "core/text_convert.h"

namespace {

// Only a-z fold, so non-ASCII letters such as Cyrillic must match exactly.
wchar_t FoldAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

void AppendUnit(std::vector<uint8_t>& out, uint32_t unit) {
  out.push_back(static_cast<uint8_t>(unit & 0xFF));
  out.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
}

}  // namespace

bool SameRegistryName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::vector<uint8_t> DwordData(uint32_t value) {
  // 0x12345678 becomes 78 56 34 12.
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
          static_cast<uint8_t>((value >> 16) & 0xFF), static_cast<uint8_t>((value >> 24) & 0xFF)};
}

std::vector<uint8_t> SzData(const std::wstring& text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2 + 2);
  for (char16_t unit : WideToUtf16(text)) AppendUnit(out, unit);
  AppendUnit(out, 0);
  return out;
}

std::wstring SzText(const std::vector<uint8_t>& data) {
  std::u16string units;
  // Only whole byte pairs are read, so an odd last byte is dropped; 41 00 00 00 42 00 gives "A".
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  return Utf16ToWide(units);
}
