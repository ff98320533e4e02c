/*
 * Serves registry reads and writes from an in-memory list of values. Enumeration goes by position
 * and lookup by name through SameRegistryName. A write reaches the list only after the writer
 * callback accepts it, and PutRegValue then replaces the value of the same name or appends it.
 */
#include "settings/memory_registry_key.h"

#include <utility>

MemoryRegistryKey::MemoryRegistryKey(std::vector<RegValue> values, Writer write)
    : m_values(std::move(values)), m_write(std::move(write)) {}

RegResult MemoryRegistryKey::EnumValue(uint32_t index, uint32_t nameChars, uint32_t dataBytes, RegValue* value) {
  if (index >= m_values.size()) return RegResult::FAILED;
  const RegValue& found = m_values[index];
  // The name needs room for its terminator as well, so a 3-character name fits only when nameChars
  // is at least 4.
  if (found.name.size() + 1 > nameChars || found.data.size() > dataBytes) return RegResult::MORE_DATA;
  *value = found;
  return RegResult::OK;
}

RegResult MemoryRegistryKey::QueryValue(const std::wstring& name, uint32_t dataBytes, RegValue* value) {
  for (const RegValue& found : m_values) {
    if (!SameRegistryName(found.name, name)) continue;
    if (found.data.size() > dataBytes) return RegResult::MORE_DATA;
    *value = found;
    return RegResult::OK;
  }
  return RegResult::FAILED;
}

bool MemoryRegistryKey::SetValue(const std::wstring& name, uint32_t type, const std::vector<uint8_t>& data) {
  if (!m_write) return false;
  RegValue value{name, type, data};
  // A rejected write leaves the in-memory values unchanged, so reads keep matching what the writer
  // holds.
  if (!m_write(value)) return false;
  PutRegValue(m_values, value);
  return true;
}

void PutRegValue(std::vector<RegValue>& values, const RegValue& value) {
  for (RegValue& existing : values) {
    if (SameRegistryName(existing.name, value.name)) {
      existing = value;
      return;
    }
  }
  values.push_back(value);
}
