/*
 * Builds the connection defaults in three layers: the built-in values of ConnectionDefaults, then
 * the values stored under the settings key, then the VESKCTL_PORT and VESKCTL_BAUD environment
 * variables. A stored value replaces a default only when it reads back as a valid index or a
 * non-empty port name. A non-empty variable replaces whatever came before it.
 * StoredConnectionDefaults applies the layers in that order.
 */
#include "connection_defaults.h"

#include <cstdlib>
#include <optional>

#include "core/text_convert.h"
#include "settings/connection_settings.h"
#include "settings/settings_texts.h"

namespace {

constexpr const char* ENV_PORT = "VESKCTL_PORT";
constexpr const char* ENV_BAUD = "VESKCTL_BAUD";

// The list index stored under `name`, when it is a DWORD naming an item of a list of `count`.
std::optional<uint32_t> StoredIndex(RegistryKey& key, const wchar_t* name, size_t count) {
  RegValue value;
  if (key.QueryValue(name, STORED_INDEX_BYTES, &value) != RegResult::OK) return std::nullopt;
  // The value must be a DWORD of exactly STORED_INDEX_BYTES. Its bytes are joined low byte first,
  // so 02 00 00 00 gives 2. An index at or past `count` gives no value, which keeps the default.
  if (value.type != REGTYPE_DWORD || value.data.size() != STORED_INDEX_BYTES) return std::nullopt;
  const uint32_t index = value.data[0] | (uint32_t{value.data[1]} << 8) | (uint32_t{value.data[2]} << 16) |
                         (uint32_t{value.data[3]} << 24);
  if (index >= count) return std::nullopt;
  return index;
}

}  // namespace

ConnectionDefaults ConnectionDefaultsFromStore(Registry& registry) {
  ConnectionDefaults defaults;
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  // Without the settings key, every built-in value stays.
  if (!key) return defaults;
  RegValue port;
  if (key->QueryValue(VALUE_LAST_COM_PORT, STORED_PORT_BYTES, &port) == RegResult::OK) {
    const std::wstring name = StoredPortName(port.data);
    // An empty stored name leaves `port` empty, so the modem is searched for.
    if (!name.empty()) defaults.port = ToUtf8(name);
  }
  if (auto i = StoredIndex(*key, VALUE_LAST_COM_SPEED, SPEED_LIST_ITEMS.size())) {
    defaults.baud = ToUtf8(SPEED_LIST_ITEMS[*i]);
  }
  // The stored index is a position in the parity list, and these names follow that order.
  static const char* const parityNames[] = {"none", "even", "odd"};  // "нет", "чет", "нечет"
  if (auto i = StoredIndex(*key, VALUE_LAST_COM_PARITY, PARITY_LIST_ITEMS.size())) defaults.parity = parityNames[*i];
  if (auto i = StoredIndex(*key, VALUE_LAST_COM_BSTOP, STOP_BITS_LIST_ITEMS.size())) {
    defaults.stopBits = ToUtf8(STOP_BITS_LIST_ITEMS[*i]);
  }
  if (auto i = StoredIndex(*key, VALUE_LAST_COM_BDATA, DATA_BITS_LIST_ITEMS.size())) {
    defaults.dataBits = ToUtf8(DATA_BITS_LIST_ITEMS[*i]);
  }
  return defaults;
}

void ApplyEnvironment(ConnectionDefaults& defaults, const std::function<const char*(const char*)>& getEnv) {
  // A variable that is set but empty counts as unset.
  if (const char* port = getEnv(ENV_PORT); port && *port) {
    defaults.port = port;
  }
  if (const char* baud = getEnv(ENV_BAUD); baud && *baud) {
    defaults.baud = baud;
    // The origin is recorded so that a refused rate names the variable rather than --baud.
    defaults.baudOrigin = ENV_BAUD;
  }
}

ConnectionDefaults StoredConnectionDefaults() {
  ConnectionDefaults defaults;
  // When no registry can be made, the built-in values stay and the environment is still applied.
  if (auto registry = MakeSystemRegistry()) defaults = ConnectionDefaultsFromStore(*registry);
  ApplyEnvironment(defaults, [](const char* name) { return std::getenv(name); });
  return defaults;
}
