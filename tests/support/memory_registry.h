#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "serial/serial_texts.h"
#include "settings/memory_registry_key.h"
#include "settings/registry.h"
#include "settings/settings_texts.h"

// HKEY_LOCAL_MACHINE in memory, for the connection-settings tests. Paths match exactly.
// With m_writable false, opening for writing and creating fail, as without the right to
// write under HKEY_LOCAL_MACHINE.
class MemoryRegistry : public Registry {
 public:
  std::map<std::wstring, std::vector<RegValue>> m_keys;
  bool m_writable = true;
  int m_createdKeys = 0;

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, KeyAccess access) override {
    auto found = m_keys.find(path);
    if (found == m_keys.end() || (access == KeyAccess::WRITE && !m_writable)) return nullptr;
    MemoryRegistryKey::Writer writer;
    if (access == KeyAccess::WRITE) {
      writer = [this, path](const RegValue& value) {
        PutRegValue(m_keys[path], value);
        return true;
      };
    }
    return std::make_unique<MemoryRegistryKey>(found->second, std::move(writer));
  }

  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    if (!m_writable) return nullptr;
    if (m_keys.emplace(path, std::vector<RegValue>{}).second) ++m_createdKeys;
    return OpenKey(path, KeyAccess::WRITE);
  }

  // A SERIALCOMM entry the way Windows writes one: device name, REG_SZ data "COMn".
  void AddSerialComm(const std::wstring& device, const std::wstring& data) {
    m_keys[SERIALCOMM_KEY_PATH].push_back({device, REGTYPE_SZ, SzData(data)});
  }
};
