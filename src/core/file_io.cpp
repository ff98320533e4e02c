/*
 * Holds the parts of whole-file reading and writing that are the same on every platform: the
 * temporary-name test, the bounded chunked read and the loop over partial writes.
 */
#include "core/file_io.h"

namespace file_io_detail {

bool IsTemporaryName(std::string_view name, std::string_view fileName) {
  // For the file "a.reg", the name "a.reg.Xy12Zq" matches: its length is 5+1+6, it has the same
  // prefix and the dot, and it ends in six letters or digits.
  if (name.size() != fileName.size() + 1 + TEMPORARY_SUFFIX || name.substr(0, fileName.size()) != fileName ||
      name[fileName.size()] != '.') {
    return false;
  }
  for (size_t i = fileName.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

FileReadResult ReadBounded(size_t maxBytes, std::string* bytes,
                           const std::function<std::ptrdiff_t(char*, size_t)>& readSome) {
  std::string data;
  char chunk[65536];
  for (;;) {
    const std::ptrdiff_t n = readSome(chunk, sizeof chunk);
    if (n < 0) return FileReadResult::FAILED;
    if (n == 0) break;
    data.append(chunk, static_cast<size_t>(n));
    // The size is checked after each chunk, so a growing file is refused once it passes maxBytes,
    // and *bytes is left untouched.
    if (data.size() > maxBytes) return FileReadResult::TOO_LARGE;
  }
  *bytes = std::move(data);
  return FileReadResult::OK;
}

bool WriteWhole(std::string_view bytes, const std::function<std::ptrdiff_t(const char*, size_t)>& writeSome) {
  size_t done = 0;
  while (done < bytes.size()) {
    const std::ptrdiff_t n = writeSome(bytes.data() + done, bytes.size() - done);
    // A zero-byte write counts as a failure, so the loop cannot spin without making progress.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace file_io_detail

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  return WriteFileAtomicallyInPieces(
      path, [bytes](const FilePieceWriter& write) { return write(bytes); }, reason);
}
