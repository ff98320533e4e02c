#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The registry seam: the few operations the connection settings make on keys under
// HKEY_LOCAL_MACHINE. Backends: the Win32 registry (registry_win32.cpp) and, on Linux, a
// Windows .reg file plus the COM-name map for HARDWARE\DEVICEMAP\SERIALCOMM
// (system_registry_posix.cpp). Tests use an in-memory registry.

// Value types, numbered as the registry numbers them.
inline constexpr uint32_t REGTYPE_NONE = 0;
inline constexpr uint32_t REGTYPE_SZ = 1;
inline constexpr uint32_t REGTYPE_EXPAND_SZ = 2;
inline constexpr uint32_t REGTYPE_BINARY = 3;
inline constexpr uint32_t REGTYPE_DWORD = 4;
inline constexpr uint32_t REGTYPE_MULTI_SZ = 7;

// Outcome of a read: OK, or the value exists but does not fit the caller's buffer
// (ERROR_MORE_DATA), or any other failure (no such value, no more values, access).
enum class RegResult { OK, MORE_DATA, FAILED };

struct RegValue {
  std::wstring name;
  uint32_t type = REGTYPE_NONE;
  std::vector<uint8_t> data;

  bool operator==(const RegValue&) const = default;
};

// An open key. Destroying it closes it (RegCloseKey).
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // The value at `index` (RegEnumValueW). `nameChars` is the size of the name buffer in
  // characters, terminator included; `dataBytes` the size of the data buffer. A value whose
  // name or data does not fit gives MORE_DATA and leaves `value` undefined; an index past the
  // last value gives FAILED.
  [[nodiscard]] virtual RegResult EnumValue(uint32_t index, uint32_t nameChars, uint32_t dataBytes,
                                            RegValue* value) = 0;
  // The value `name` (RegQueryValueExW) into a buffer of `dataBytes` bytes.
  [[nodiscard]] virtual RegResult QueryValue(const std::wstring& name, uint32_t dataBytes, RegValue* value) = 0;
  // Writes one value (RegSetValueExW); false when the key was opened for reading only or the
  // store cannot be written.
  [[nodiscard]] virtual bool SetValue(const std::wstring& name, uint32_t type, const std::vector<uint8_t>& data) = 0;
};

enum class KeyAccess { READ, WRITE };

// The HKEY_LOCAL_MACHINE hive. Paths are relative to it, backslash-separated.
class Registry {
 public:
  virtual ~Registry() = default;
  // RegOpenKeyExW: nothing when the key does not exist or cannot be opened.
  [[nodiscard]] virtual std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, KeyAccess access) = 0;
  // RegCreateKeyExW (empty class, non-volatile, full access, default security): opens the key,
  // creating it when missing; nothing when that fails.
  [[nodiscard]] virtual std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) = 0;
};

// The machine's registry: Win32 on Windows; on Linux the .reg file under
// $XDG_CONFIG_HOME/veskConfig/ with SERIALCOMM served by the COM-name map. The environment is
// read when the registry is made.
[[nodiscard]] std::unique_ptr<Registry> MakeSystemRegistry();

// Registry names compare without regard to ASCII case.
bool SameRegistryName(const std::wstring& a, const std::wstring& b);

// Data helpers. A DWORD is 4 bytes, least significant first. SZ data is UTF-16LE with its
// terminating zero; SzText reads it up to the first zero (or the end of the data).
std::vector<uint8_t> DwordData(uint32_t value);
std::vector<uint8_t> SzData(const std::wstring& text);
std::wstring SzText(const std::vector<uint8_t>& data);
