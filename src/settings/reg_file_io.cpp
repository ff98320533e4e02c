/*
 * Reads the store file with a size limit and applies edits to it under the store lock. The order
 * is: take the lock, remove abandoned temporaries, read the file, hand its bytes to the edit, then
 * replace the file atomically, but only when the bytes changed.
 */
#include "settings/reg_file_io.h"

namespace {

constexpr size_t MAX_FILE_SIZE = 4 * 1024 * 1024;

}  // namespace

FileReadResult ReadStoreFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::string text;
  const FileReadResult result = ReadFileBounded(path, MAX_FILE_SIZE, &text, nullptr);
  if (result == FileReadResult::OK) bytes->assign(text.begin(), text.end());
  return result;
}

bool EditFileLocked(const std::string& path, const FileEdit& edit) {
  const std::unique_ptr<StoreLock> lock = LockStore(path);
  if (!lock) return false;
  RemoveAbandonedTemporaries(path);

  std::vector<uint8_t> old;
  const FileReadResult read = ReadStoreFile(path, &old);
  // Only a missing file lets the edit go on with nothing read; any other read failure leaves the
  // file untouched.
  if (read != FileReadResult::OK && read != FileReadResult::MISSING) return false;
  const std::vector<uint8_t>* oldBytes = (read == FileReadResult::OK) ? &old : nullptr;
  const std::optional<std::vector<uint8_t>> updated = edit(oldBytes);
  if (!updated) return false;
  // When the file did not exist, the edit's result is always written, even if it is empty.
  if (oldBytes && *updated == old) return true;
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(updated->data()), updated->size()),
                             nullptr);
}
