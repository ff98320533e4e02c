#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_io.h"

// File access of the .reg store.

// Reads the store file (a regular file of at most a few megabytes): OK, MISSING when there is
// none, anything else a failure.
[[nodiscard]] FileReadResult ReadStoreFile(const std::string& path, std::vector<uint8_t>* bytes);

// Changes a file so that concurrent writers lose nothing: creates the file's folder when
// missing, takes an exclusive lock of the store (waiting while other writers go on changing
// the file, up to about two seconds once it stays the same, see LockPatience), reads the file
// and hands its bytes to `edit` (nullptr when the file does not exist yet). When `edit`
// returns new bytes that differ from the old ones, they replace the file atomically
// (WriteFileAtomically: a link to the store stays a link). Returns false when the folder, the
// lock, the read or the write fails, or `edit` returns nothing; the file is then unchanged.
using FileEdit = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>* old)>;
[[nodiscard]] bool EditFileLocked(const std::string& path, const FileEdit& edit);

// The lock that serialises the writers of one store, held while the object lives (one file
// per system).
class StoreLock {
 public:
  virtual ~StoreLock() = default;
};
// Makes the store's folder when missing and takes its lock; nullptr when either fails.
std::unique_ptr<StoreLock> LockStore(const std::string& path);
