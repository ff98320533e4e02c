// File access of the .reg store on Windows: wide paths, a lock file beside the store, and
// MoveFileExW to put the new content in place (a plain rename fails over an existing file).
#include <windows.h>

#include <filesystem>

#include "core/file_handle_win32.h"
#include "core/text_convert.h"
#include "settings/lock_patience.h"
#include "settings/reg_file_io.h"

namespace {

constexpr LONGLONG MAX_FILE_SIZE = 4 * 1024 * 1024;

std::wstring Wide(const std::string& path) { return FromUtf8(path); }

// The store file as a waiting writer sees it: every edit puts a new file in place, written
// just now.
LockPatience::Stamp StampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return {};
  const uint64_t changed = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  return {true, 0, (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, static_cast<int64_t>(changed)};
}

// The lock: a file beside the store that one writer at a time holds open without sharing; it
// goes away when its holder closes it.
HANDLE TakeLock(const std::wstring& storePath) {
  const std::wstring lockPath = storePath + L".lock";
  HANDLE handle = INVALID_HANDLE_VALUE;
  const bool taken = TakeLockPatiently(
      SystemClock(),
      [&] {
        handle = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return LockAttempt::TAKEN;
        const DWORD err = GetLastError();
        return err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ? LockAttempt::BUSY : LockAttempt::FAILED;
      },
      [&storePath] { return StampOf(storePath); });
  return taken ? handle : INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE handle, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

bool ReplaceAtomically(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  const std::wstring temporary = path + L".new";
  FileHandle file(
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get());
  const bool closed = file.Close();
  if (!written || !closed ||
      !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD err = GetLastError();
    return (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) ? FileReadResult::MISSING
                                                                        : FileReadResult::FAILED;
  }
  LARGE_INTEGER size{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > MAX_FILE_SIZE) {
    return FileReadResult::FAILED;
  }
  std::vector<uint8_t> data;
  uint8_t chunk[8192];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr)) return FileReadResult::FAILED;
    if (read == 0) break;
    data.insert(data.end(), chunk, chunk + read);
    if (static_cast<LONGLONG>(data.size()) > MAX_FILE_SIZE) return FileReadResult::FAILED;
  }
  *bytes = std::move(data);
  return FileReadResult::OK;
}

bool EditFileLocked(const std::string& path, const FileEdit& edit) {
  const std::wstring widePath = Wide(path);
  const std::filesystem::path folder = std::filesystem::path(widePath).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error) return false;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return false;
  FileHandle lock(TakeLock(widePath));
  if (!lock.Valid()) return false;

  std::vector<uint8_t> old;
  const FileReadResult read = ReadWholeFile(path, &old);
  if (read == FileReadResult::FAILED) return false;
  const std::vector<uint8_t>* oldBytes = (read == FileReadResult::OK) ? &old : nullptr;
  const std::optional<std::vector<uint8_t>> updated = edit(oldBytes);
  if (!updated) return false;
  if (oldBytes && *updated == old) return true;
  return ReplaceAtomically(widePath, *updated);
}
