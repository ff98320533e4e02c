#pragma once
#include <functional>
#include <vector>

#include "settings/registry.h"

// A key whose values are held in memory: the snapshot of a key read from the .reg file, the
// SERIALCOMM entries of the COM-name map, and the keys of the test registry. Enumeration and
// reads follow the buffer rules of RegistryKey. Writes go to `write` (and, when it succeeds,
// into the snapshot); without it the key is read-only.
class MemoryRegistryKey : public RegistryKey {
 public:
  using Writer = std::function<bool(const RegValue&)>;

  explicit MemoryRegistryKey(std::vector<RegValue> values, Writer write = nullptr);

  RegResult EnumValue(uint32_t index, uint32_t nameChars, uint32_t dataBytes, RegValue* value) override;
  RegResult QueryValue(const std::wstring& name, uint32_t dataBytes, RegValue* value) override;
  bool SetValue(const std::wstring& name, uint32_t type, const std::vector<uint8_t>& data) override;

  const std::vector<RegValue>& Values() const { return m_values; }

 private:
  std::vector<RegValue> m_values;
  Writer m_write;
};

// Puts `value` into `values`: replaces the value of the same name or appends it.
void PutRegValue(std::vector<RegValue>& values, const RegValue& value);
