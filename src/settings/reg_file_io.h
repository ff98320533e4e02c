#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// File access of the .reg store.

enum class FileReadResult { OK, MISSING, FAILED };

// Reads a whole regular file (at most a few megabytes).
[[nodiscard]] FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);

// Changes a file so that concurrent writers lose nothing: creates the file's folder when
// missing, takes an exclusive advisory lock on the folder (waiting while other writers go on
// changing the file, up to about two seconds once it stays the same, see LockPatience),
// reads the file and hands its bytes to `edit` (nullptr when the file does not exist yet).
// When `edit` returns new bytes that differ from the old ones, they go to a temporary file in
// the same folder, which is flushed to disk and renamed over the file. Returns false when the
// folder, the lock, the read or the write fails, or `edit` returns nothing; the file is then
// unchanged.
using FileEdit = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>* old)>;
[[nodiscard]] bool EditFileLocked(const std::string& path, const FileEdit& edit);
