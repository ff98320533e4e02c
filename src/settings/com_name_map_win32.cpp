// Windows: the ports are the values of the real HARDWARE\DEVICEMAP\SERIALCOMM key (name = the
// kernel device such as \Device\Serial0, data = "COMn"), and a COM name opens as \\.\COMn.
#include <algorithm>

#include "core/text_convert.h"
#include "settings/com_name_map.h"
#include "settings/registry.h"
#include "settings/settings_texts.h"

namespace {

constexpr uint32_t LIST_NAME_CHARS = 256;
constexpr uint32_t LIST_DATA_BYTES = 512;

}  // namespace

ComNameMapSources DefaultComNameMapSources() { return {}; }

std::vector<ComPortEntry> ListComPorts(const ComNameMapSources&) {
  std::vector<ComPortEntry> entries;
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
  std::unique_ptr<RegistryKey> key = registry->OpenKey(SERIALCOMM_KEY_PATH, KeyAccess::READ);
  if (!key) return entries;
  for (uint32_t index = 0;; ++index) {
    RegValue value;
    const RegResult result = key->EnumValue(index, LIST_NAME_CHARS, LIST_DATA_BYTES, &value);
    if (result == RegResult::FAILED) break;
    if (result == RegResult::OK && value.type == REGTYPE_SZ) entries.push_back({ToUtf8(value.name), SzText(value.data)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const ComPortEntry& a, const ComPortEntry& b) {
    return ComPortNumber(ToUtf8(a.name)) < ComPortNumber(ToUtf8(b.name));
  });
  return entries;
}

std::optional<std::string> ResolvePortName(const std::wstring& name, const ComNameMapSources&) {
  if (name.empty()) return std::nullopt;
  return ToUtf8(L"\\\\.\\" + name);
}
