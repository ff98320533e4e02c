#include <utility>

#include "serial/com_name_map.h"
#include "serial/serial_texts.h"
#include "settings/reg_file_registry.h"
#include "settings/registry.h"
#include "settings/serialcomm_key.h"
#include "settings/settings_texts.h"

namespace {

// Linux HKEY_LOCAL_MACHINE: SERIALCOMM comes from the COM-name map at each opening, every
// other key from the .reg file.
class PosixRegistry : public Registry {
 public:
  PosixRegistry(std::string regFilePath, ComNameMapSources sources)
      : m_file(std::move(regFilePath)), m_sources(std::move(sources)) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, KeyAccess access) override {
    if (SameRegistryName(path, SERIALCOMM_KEY_PATH)) {
      return access == KeyAccess::READ ? MakeSerialCommKey(PresentPorts(ListComPorts(m_sources))) : nullptr;
    }
    return m_file.OpenKey(path, access);
  }

  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    if (SameRegistryName(path, SERIALCOMM_KEY_PATH)) return nullptr;  // the hardware map is not ours to write
    return m_file.CreateKey(path);
  }

 private:
  RegFileRegistry m_file;
  ComNameMapSources m_sources;
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() {
  return std::make_unique<PosixRegistry>(RegFilePath(), DefaultComNameMapSources());
}
