// The Windows registry behind the registry seam: HKEY_LOCAL_MACHINE through RegOpenKeyExW,
// RegEnumValueW, RegQueryValueExW, RegCreateKeyExW, RegSetValueExW and RegCloseKey. The keys
// are opened in the registry view of the build (no KEY_WOW64_* flag); the stored format is the
// same in either view.
#include <windows.h>

#include "settings/registry.h"

namespace {

// Owns one open HKEY and closes it on destruction; copying is deleted because two copies would
// close the same handle twice.
class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : m_key(key) {}
  ~Win32RegistryKey() override { RegCloseKey(m_key); }
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

  RegResult EnumValue(uint32_t index, uint32_t nameChars, uint32_t dataBytes, RegValue* value) override {
    std::wstring name(nameChars, L'\0');
    std::vector<uint8_t> data(dataBytes, 0);
    // nameLength goes in as the buffer size in characters, terminator included, and comes back on
    // success as the name's length without it, which then trims the name.
    DWORD nameLength = nameChars;
    DWORD dataLength = dataBytes;
    DWORD type = REG_NONE;
    const LONG rc = RegEnumValueW(m_key, index, name.data(), &nameLength, nullptr, &type,
                                  data.empty() ? nullptr : data.data(), &dataLength);
    if (rc == ERROR_MORE_DATA) return RegResult::MORE_DATA;
    if (rc != ERROR_SUCCESS) return RegResult::FAILED;
    name.resize(nameLength);
    // Called with no buffer (dataBytes 0), Windows succeeds and reports the value's real size, so
    // the clamp keeps data empty rather than growing it to that size.
    data.resize(dataLength <= dataBytes ? dataLength : dataBytes);
    *value = RegValue{std::move(name), static_cast<uint32_t>(type), std::move(data)};
    return RegResult::OK;
  }

  RegResult QueryValue(const std::wstring& name, uint32_t dataBytes, RegValue* value) override {
    std::vector<uint8_t> data(dataBytes, 0);
    DWORD dataLength = dataBytes;
    DWORD type = REG_NONE;
    const LONG rc =
        RegQueryValueExW(m_key, name.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &dataLength);
    if (rc == ERROR_MORE_DATA) return RegResult::MORE_DATA;
    if (rc != ERROR_SUCCESS) return RegResult::FAILED;
    data.resize(dataLength <= dataBytes ? dataLength : dataBytes);
    *value = RegValue{name, static_cast<uint32_t>(type), std::move(data)};
    return RegResult::OK;
  }

  // An empty vector is passed as no buffer with length 0; SZ data from SzData already carries its
  // terminating zero.
  bool SetValue(const std::wstring& name, uint32_t type, const std::vector<uint8_t>& data) override {
    return RegSetValueExW(m_key, name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
  }

 private:
  HKEY m_key;
};

class Win32Registry : public Registry {
 public:
  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, KeyAccess access) override {
    HKEY key = nullptr;
    // KEY_WRITE carries no query right, so EnumValue and QueryValue on a key opened for WRITE
    // return FAILED.
    const REGSAM rights = access == KeyAccess::WRITE ? KEY_WRITE : KEY_READ;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, rights, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
  }

  // Opens the key when it exists and creates it otherwise. The disposition is not requested, so
  // the caller cannot tell which happened. Any failure, such as lacking rights to
  // HKEY_LOCAL_MACHINE, gives nothing.
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return nullptr;
    }
    return std::make_unique<Win32RegistryKey>(key);
  }
};

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry() { return std::make_unique<Win32Registry>(); }
