#include <windows.h>

#include <algorithm>
#include <system_error>

#include "append_file.h"
#include "core/text_convert.h"
#include "ctl_texts.h"

namespace {

std::string SystemReason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

}  // namespace

// Shared for reading, writing and deleting, so that the file can be read, renamed or removed
// while veskctl appends to it. Only a file on disk is taken (no console, pipe or device).
AppendFile::Handle AppendFile::OpenForAppending(const std::string& path, std::string* reason) {
  const HANDLE file =
      ::CreateFileW(FromUtf8(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = SystemReason(::GetLastError());
    return INVALID;
  }
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    *reason = ToUtf8(ctl_texts::OUTPUT_NOT_A_FILE);
    return INVALID;
  }
  return reinterpret_cast<Handle>(file);
}

bool AppendFile::WriteAll(Handle handle, const std::string& text, std::string* reason) {
  const auto file = reinterpret_cast<HANDLE>(handle);
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
    if (!::WriteFile(file, text.data() + done, chunk, &written, nullptr)) {
      *reason = SystemReason(::GetLastError());
      return false;
    }
    done += written;
  }
  return true;
}

void AppendFile::Close(Handle handle) { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }
