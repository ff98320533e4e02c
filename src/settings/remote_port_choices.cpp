/*
 * Keeps the typed network ports in two values of the settings key: a MULTI_SZ list, most recent
 * first, and an SZ last choice. Loading keeps only well-formed, distinct names, up to eight.
 * Storing reloads the list, moves the chosen name to the front, and writes the list and then the
 * last choice through a key opened for writing.
 */
#include "settings/remote_port_choices.h"

#include <algorithm>
#include <memory>

#include "core/text_convert.h"
#include "serial/port_address.h"
#include "settings/settings_texts.h"

namespace {

bool WellFormed(const std::wstring& name) {
  return IsRemotePortName(name) && ParseRemotePortName(ToUtf8(name)).address.has_value();
}

std::unique_ptr<RegistryKey> OpenForWriting(Registry& registry) {
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::WRITE);
  // The key may not exist yet, so it is created when opening it fails.
  if (!key) key = registry.CreateKey(SETTINGS_KEY_PATH);
  return key;
}

}  // namespace

std::vector<uint8_t> MultiSzData(const std::vector<std::wstring>& names) {
  std::vector<uint8_t> data;
  for (const std::wstring& name : names) {
    // An empty name would add a lone zero unit that reads as the list's end; {L"a", L"", L"b"}
    // gives 61 00 00 00 62 00 00 00 00 00.
    if (name.empty()) continue;
    const std::vector<uint8_t> one = SzData(name);
    data.insert(data.end(), one.begin(), one.end());
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

std::vector<std::wstring> MultiSzNames(const std::vector<uint8_t>& data) {
  std::vector<std::wstring> names;
  size_t start = 0;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    // Each zero unit at an even offset ends a name; two in a row make an empty name, which is
    // skipped.
    if (data[i] != 0 || data[i + 1] != 0) continue;
    if (i > start)
      names.push_back(SzText(std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start),
                                                  data.begin() + static_cast<std::ptrdiff_t>(i))));
    start = i + 2;
  }
  const size_t end = data.size() - data.size() % 2;  // an odd last byte is no character
  // A last name without its zero still counts: 61 00 62 00 gives "ab".
  if (end > start)
    names.push_back(SzText(std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start),
                                                data.begin() + static_cast<std::ptrdiff_t>(end))));
  return names;
}

RemotePortChoices LoadRemotePortChoices(Registry& registry) {
  RemotePortChoices choices;
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  if (!key) return choices;
  RegValue value;
  if (key->QueryValue(VALUE_REMOTE_PORTS, REMOTE_PORTS_BYTES, &value) == RegResult::OK &&
      value.type == REGTYPE_MULTI_SZ) {
    for (const std::wstring& name : MultiSzNames(value.data)) {
      // A duplicate is dropped and the first, most recent, copy is kept.
      if (choices.used.size() == MAX_REMOTE_PORTS) break;
      if (WellFormed(name) && std::find(choices.used.begin(), choices.used.end(), name) == choices.used.end())
        choices.used.push_back(name);
    }
  }
  if (key->QueryValue(VALUE_LAST_REMOTE_PORT, LAST_REMOTE_PORT_BYTES, &value) == RegResult::OK &&
      value.type == REGTYPE_SZ) {
    const std::wstring last = SzText(value.data);
    if (WellFormed(last)) choices.last = last;
  }
  return choices;
}

bool StoreRemotePortChoice(Registry& registry, const std::wstring& name) {
  if (!WellFormed(name)) return false;
  RemotePortChoices choices = LoadRemotePortChoices(registry);
  std::vector<std::wstring> used{name};
  for (const std::wstring& other : choices.used)
    if (other != name && used.size() < MAX_REMOTE_PORTS) used.push_back(other);
  std::unique_ptr<RegistryKey> key = OpenForWriting(registry);
  if (!key) return false;
  // The last choice is written only after the list write succeeds.
  return key->SetValue(VALUE_REMOTE_PORTS, REGTYPE_MULTI_SZ, MultiSzData(used)) &&
         key->SetValue(VALUE_LAST_REMOTE_PORT, REGTYPE_SZ, SzData(name));
}

bool ClearLastRemotePort(Registry& registry) {
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  RegValue value;
  // Nothing to clear: the store is left as the original tool would leave it.
  if (!key || key->QueryValue(VALUE_LAST_REMOTE_PORT, LAST_REMOTE_PORT_BYTES, &value) != RegResult::OK ||
      SzText(value.data).empty())
    return true;
  key = OpenForWriting(registry);
  // The value is kept but set to the empty string (two zero bytes), which a later load treats as
  // no last choice.
  return key && key->SetValue(VALUE_LAST_REMOTE_PORT, REGTYPE_SZ, SzData(L""));
}
