/*
 * Serves registry keys from one .reg file. Reads parse the whole file and hand out a key that
 * holds a copy of that key's values. Every write goes through ChangeRegFile, which reparses the
 * current file under its lock, applies one edit and serializes the result, so a writable key never
 * writes back its stale copy.
 */
#include "settings/reg_file_registry.h"

#include <utility>

#include "core/config_dir.h"
#include "core/text_convert.h"
#include "settings/memory_registry_key.h"
#include "settings/reg_file_format.h"
#include "settings/reg_file_io.h"
#include "settings/settings_texts.h"

namespace {

// Section names carry the root: L"SOFTWARE\\Tavrelo\\veskConfig" becomes
// "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig".
std::string FullKeyPath(const std::wstring& path) { return std::string(REG_ROOT_KEY_NAME) + "\\" + ToUtf8(path); }

std::vector<RegValue> ToRegValues(const std::vector<RegFileValue>& fileValues) {
  std::vector<RegValue> values;
  for (const RegFileValue& v : fileValues) values.push_back({FromUtf8(v.name), v.type, v.data});
  return values;
}

// Applies `change` to the file under its lock; on success `result` holds the document written.
bool ChangeRegFile(const std::string& filePath, const std::function<void(RegFileDocument&)>& change,
                   RegFileDocument* result) {
  return EditFileLocked(filePath, [&](const std::vector<uint8_t>* old) -> std::optional<std::vector<uint8_t>> {
    RegFileDocument document;
    if (old && !old->empty()) {  // an empty file is an empty store
      std::optional<RegFileDocument> parsed = ParseRegFile(*old);
      // Bytes that do not parse give no new content, rather than a fresh document written over
      // them; a missing file and an empty one both start from NewRegFile().
      if (!parsed) return std::nullopt;
      document = std::move(*parsed);
    } else {
      document = NewRegFile();
    }
    change(document);
    // result gets the document after the edit, so it holds the values already in the file as well
    // as the change.
    if (result) *result = document;
    return SerializeRegFile(document);
  });
}

std::unique_ptr<RegistryKey> MakeKey(const std::string& filePath, const std::string& keyPath,
                                     const RegFileDocument& document, bool writable) {
  MemoryRegistryKey::Writer writer;
  if (writable) {
    // The closure copies filePath and keyPath because it lives on inside the key; each SetValue
    // rereads and edits the file, not the snapshot built below.
    writer = [filePath, keyPath](const RegValue& value) {
      const RegFileValue fileValue{ToUtf8(value.name), value.type, value.data, false};
      return ChangeRegFile(
          filePath, [&](RegFileDocument& d) { SetRegValue(d, keyPath, fileValue); }, nullptr);
    };
  }
  // The key's values are a snapshot of the document at this moment; later writes, by this key or
  // by others, do not refresh it.
  return std::make_unique<MemoryRegistryKey>(ToRegValues(RegKeyValues(document, keyPath)), std::move(writer));
}

}  // namespace

RegFileRegistry::RegFileRegistry(std::string filePath) : m_filePath(std::move(filePath)) {}

std::unique_ptr<RegistryKey> RegFileRegistry::OpenKey(const std::wstring& path, KeyAccess access) {
  std::vector<uint8_t> bytes;
  // Any read outcome other than OK, including a missing file, yields no key.
  if (ReadStoreFile(m_filePath, &bytes) != FileReadResult::OK) return nullptr;
  const std::optional<RegFileDocument> document = ParseRegFile(bytes);
  const std::string keyPath = FullKeyPath(path);
  if (!document || !HasRegKey(*document, keyPath)) return nullptr;
  return MakeKey(m_filePath, keyPath, *document, access == KeyAccess::WRITE);
}

std::unique_ptr<RegistryKey> RegFileRegistry::CreateKey(const std::wstring& path) {
  const std::string keyPath = FullKeyPath(path);
  RegFileDocument document;
  // The key is built from the document just written, so values the key already had appear in it.
  if (!ChangeRegFile(
          m_filePath, [&](RegFileDocument& d) { AddRegKey(d, keyPath); }, &document))
    return nullptr;
  return MakeKey(m_filePath, keyPath, document, true);
}

std::string RegFilePath() { return ConfigDir() + "/" + REG_FILE_NAME; }
