#include "settings/registry.h"

namespace {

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
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
          static_cast<uint8_t>((value >> 16) & 0xFF), static_cast<uint8_t>((value >> 24) & 0xFF)};
}

std::vector<uint8_t> SzData(const std::wstring& text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2 + 2);
  for (wchar_t wc : text) {
    const auto c = static_cast<uint32_t>(wc);
    if (c > 0xFFFF) {  // wide characters of 32 bits: a surrogate pair in UTF-16
      AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
      AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendUnit(out, c);
    }
  }
  AppendUnit(out, 0);
  return out;
}

std::wstring SzText(const std::vector<uint8_t>& data) {
  std::wstring out;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    uint32_t unit = data[i] | (static_cast<uint32_t>(data[i + 1]) << 8);
    if (unit == 0) break;
    if constexpr (sizeof(wchar_t) >= 4) {
      if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < data.size()) {
        const uint32_t low = data[i + 2] | (static_cast<uint32_t>(data[i + 3]) << 8);
        if (low >= 0xDC00 && low < 0xE000) {
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
    }
    out += static_cast<wchar_t>(unit);
  }
  return out;
}
