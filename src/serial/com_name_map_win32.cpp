// Windows: the ports are the values of the real HARDWARE\DEVICEMAP\SERIALCOMM key (name = the
// kernel device such as \Device\Serial0, data = "COMn"), and a COM name opens as \\.\COMn.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "core/text_convert.h"
#include "serial/com_name_map.h"
#include "serial/serial_texts.h"

namespace {

constexpr DWORD LIST_NAME_CHARS = 256;
constexpr DWORD LIST_DATA_BYTES = 512;

// REG_SZ data (UTF-16LE) up to its first zero or its end.
std::wstring SzText(const BYTE* data, DWORD bytes) {
  std::wstring text;
  for (DWORD i = 0; i + 1 < bytes; i += 2) {
    const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == L'\0') break;
    text += c;
  }
  return text;
}

}  // namespace

ComNameMapSources DefaultComNameMapSources() { return {}; }

std::vector<ComPortEntry> ListComPorts(const ComNameMapSources&) {
  std::vector<ComPortEntry> entries;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SERIALCOMM_KEY_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS) return entries;
  for (DWORD index = 0;; ++index) {
    wchar_t name[LIST_NAME_CHARS];
    BYTE data[LIST_DATA_BYTES];
    DWORD nameLength = LIST_NAME_CHARS;
    DWORD dataLength = LIST_DATA_BYTES;
    DWORD type = REG_NONE;
    const LONG rc = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength);
    if (rc == ERROR_MORE_DATA) continue;  // does not fit: no port
    if (rc != ERROR_SUCCESS) break;       // no more values
    if (type == REG_SZ) entries.push_back({ToUtf8(std::wstring(name, nameLength)), SzText(data, dataLength)});
  }
  RegCloseKey(key);
  std::stable_sort(entries.begin(), entries.end(), [](const ComPortEntry& a, const ComPortEntry& b) {
    return ComPortNumber(ToUtf8(a.name)) < ComPortNumber(ToUtf8(b.name));
  });
  return entries;
}

std::optional<std::string> ResolvePortName(const std::wstring& name, const ComNameMapSources&) {
  if (name.empty()) return std::nullopt;
  return ToUtf8(L"\\\\.\\" + name);
}
