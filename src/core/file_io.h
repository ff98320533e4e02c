#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whole files as the tools keep them: the .reg store, profiles, the virtual modem's state.

enum class FileReadResult { OK, MISSING, NOT_REGULAR, TOO_LARGE, FAILED };

// Reads a regular file of at most `maxBytes` bytes into `bytes`. A FIFO, a device or a folder
// is refused at once (NOT_REGULAR) without waiting on it; a larger file, also one that grows
// while it is read, is TOO_LARGE. `reason` (may be null) gets the system's reason or the one
// of file_texts.
[[nodiscard]] FileReadResult ReadFileBounded(const std::string& path, size_t maxBytes, std::string* bytes,
                                             std::string* reason);

// Writes `bytes` to `path` so that a reader sees either the old file or the whole new one:
// - a symbolic link is followed, and its final target is written (the link stays a link);
// - a path that exists and is not a regular file (a device, FIFO, socket or folder) is refused
//   with file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN, and nothing is written;
// - the bytes go to a temporary file "<target>.XXXXXX" beside the target, flushed to disk and
//   renamed over it; a replaced file keeps its permissions, a new one is rw-r--r--.
// The temporary file holds an exclusive lock while it exists, so that a writer that serialises
// its stores can tell a live writer's temporary from one a killed writer left
// (RemoveAbandonedTemporaries). False with the reason; nothing is left behind.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason);

// Takes one piece of a file being written; false when it could not be written.
using FilePieceWriter = std::function<bool(std::string_view piece)>;
// WriteFileAtomically for a file made piece by piece, without holding it whole (a long log):
// `produce` hands each piece in turn to the writer it gets, and returns false as soon as the
// writer does (or when it fails itself); the file is then left as it was.
[[nodiscard]] bool WriteFileAtomicallyInPieces(const std::string& path,
                                               const std::function<bool(const FilePieceWriter& write)>& produce,
                                               std::string* reason);

// The check WriteFileAtomically makes before writing, for a caller that must know before it
// does the work whose result it writes: the path is not empty, its final target is a regular
// file or missing, and the target's folder exists and can be written to. False with the reason.
[[nodiscard]] bool CheckWritableFile(const std::string& path, std::string* reason);

// Removes the temporary files of `path`'s target that writers killed before their rename left
// behind; a temporary whose writer is alive is kept. Only for a caller that holds the lock
// which serialises every writer of that file.
void RemoveAbandonedTemporaries(const std::string& path);

// Used by the platform files.
namespace file_io_detail {
inline constexpr size_t TEMPORARY_SUFFIX = 6;  // "<target>." followed by six letters or digits
bool IsTemporaryName(std::string_view name, std::string_view fileName);
// Appends what `readSome` gives (bytes read, 0 at the end, below 0 on failure) to `bytes` until
// the end; more than `maxBytes` in all is TOO_LARGE.
FileReadResult ReadBounded(size_t maxBytes, std::string* bytes,
                           const std::function<std::ptrdiff_t(char*, size_t)>& readSome);
// Hands `bytes` to `writeSome` (bytes written, 0 or below on failure) until all are written.
bool WriteWhole(std::string_view bytes, const std::function<std::ptrdiff_t(const char*, size_t)>& writeSome);
}  // namespace file_io_detail
