#pragma once
#include <string>

#include "settings/registry.h"

// HKEY_LOCAL_MACHINE kept in one Windows .reg file (Linux: see RegFilePath()). Keys are the
// file's [HKEY_LOCAL_MACHINE\...] sections; values keep their names, types and bytes exactly.
//
// - OpenKey: nothing when the file is missing, unreadable or malformed, or lacks the key.
//   A key is a snapshot of its values at opening; opened for WRITE, each SetValue rereads the
//   file under the lock, changes that one value line and replaces the file atomically, so
//   values written meanwhile by another program are kept.
// - CreateKey: adds the key (creating folder and file when missing). A malformed or unreadable
//   file is never overwritten: creating and writing then fail, and the file stays for the user
//   to repair or remove.
class RegFileRegistry : public Registry {
 public:
  explicit RegFileRegistry(std::string filePath);

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, KeyAccess access) override;
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override;

 private:
  std::string m_filePath;
};

// $XDG_CONFIG_HOME/veskConfig/HKEY_LOCAL_MACHINE.reg.
std::string RegFilePath();
