// The lock of the .reg store on Windows: a file beside the store that one writer at a time
// holds open without sharing; it goes away when its holder closes it.
#include <windows.h>

#include <filesystem>

#include "core/file_handle_win32.h"
#include "core/text_convert.h"
#include "settings/lock_patience.h"
#include "settings/reg_file_io.h"

namespace {

// The store file as a waiting writer sees it: every edit puts a new file in place, written
// just now.
LockPatience::Stamp StampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return {};
  const uint64_t changed = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  return {true, 0, (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, static_cast<int64_t>(changed)};
}

class StoreLockFile final : public StoreLock {
 public:
  explicit StoreLockFile(HANDLE handle) : m_file(handle) {}
  FileHandle m_file;
};

}  // namespace

std::unique_ptr<StoreLock> LockStore(const std::string& path) {
  const std::wstring storePath = FromUtf8(path);
  const std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error) return nullptr;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return nullptr;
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
  if (!taken) return nullptr;
  return std::make_unique<StoreLockFile>(handle);
}
