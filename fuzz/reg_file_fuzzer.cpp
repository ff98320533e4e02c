// The .reg store's format: a file that parses is written back byte for byte, and a value
// stored into it (as the connection choices are) reads back the same after the file is
// written and parsed again, with the key's other values unchanged.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/text_convert.h"
#include "settings/reg_file_format.h"
#include "settings/registry.h"
#include "settings/settings_texts.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const std::string& SettingsKey() {
  static const std::string key = "HKEY_LOCAL_MACHINE\\" + ToUtf8(SETTINGS_KEY_PATH);
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::optional<RegFileDocument> document = ParseRegFile(bytes);
  if (!document) return 0;
  Check(SerializeRegFile(*document) == bytes);

  // Store one value the way the connection choices are stored: its data from the input.
  const size_t half = size / 2;
  const bool dword = size % 2 == 0;
  RegFileValue value;
  value.name = dword ? "lastComSpeed" : "lastComPort";
  value.type = dword ? REGTYPE_DWORD : REGTYPE_SZ;
  value.data.assign(data + half, data + (dword ? std::min(size, half + 4) : size));
  if (dword) value.data.resize(4);
  const std::vector<RegFileValue> before = RegKeyValues(*document, SettingsKey());
  SetRegValue(*document, SettingsKey(), value);
  const std::vector<RegFileValue> stored = RegKeyValues(*document, SettingsKey());

  const std::optional<RegFileDocument> reread = ParseRegFile(SerializeRegFile(*document));
  Check(reread.has_value());
  Check(RegKeyValues(*reread, SettingsKey()) == stored);
  // Value names compare without regard to ASCII case, as in the registry.
  const auto same = [&](const RegFileValue& v) {
    return SameName(v.name, value.name) && v.type == value.type && v.data == value.data && !v.deleted;
  };
  Check(std::count_if(stored.begin(), stored.end(), same) == 1);
  for (const RegFileValue& v : before)
    if (!SameName(v.name, value.name)) Check(std::find(stored.begin(), stored.end(), v) != stored.end());
  return 0;
}
