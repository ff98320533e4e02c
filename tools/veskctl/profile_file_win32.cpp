// Profile files on Windows: wide paths, only disk files, MoveFileExW over an existing file.
#include <windows.h>

#include <atomic>
#include <string>

#include "core/file_handle_win32.h"
#include "core/text_convert.h"
#include "profile_file.h"
#include "value_parsing.h"

namespace {

// FormatMessageW allocates the text. Its trailing CR, LF and periods are cut, and a code with no
// message falls back to "system error" with its number.
std::string SystemReason(DWORD err) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, err, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = (length != 0 && buffer != nullptr) ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
  if (text.empty()) return "system error " + std::to_string(err);
  return ToUtf8(text);
}

ValueError FileError(const std::string& path, const std::string& why) {
  return ValueError(L"--profile: " + FromUtf8(path) + L": " + FromUtf8(why));
}

}  // namespace

// Reads and writes by others are both shared, so a profile that another program holds open for
// writing still opens. GetFileType then refuses pipes and character devices, and the directory
// attribute refuses folders.
std::string ReadProfileFile(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is refused by its type.
  FileHandle file(CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) throw FileError(path, SystemReason(GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw FileError(path, "не обычный файл");
  }
  // The two halves make the 64-bit size: high 1 and low 0 give 4294967296 bytes, which the bound
  // refuses before any read.
  const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > MAX_PROFILE_BYTES) throw FileError(path, "больше 1 МиБ");
  std::string text;
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
      throw FileError(path, SystemReason(GetLastError()));
    if (read == 0) break;
    text.append(buffer, read);
    // A file that grows while it is read is held to the same bound.
    if (text.size() > MAX_PROFILE_BYTES) throw FileError(path, "больше 1 МиБ");
  }
  return text;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason) {
  // The process id and a counter shared by all calls give each temporary file its own name, e.g.
  // profile.json.4120-0.tmp; CREATE_NEW fails rather than open a file that already exists.
  static std::atomic<unsigned> counter{0};
  const std::wstring target = FromUtf8(path);
  const std::wstring temp =
      target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
  FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    *reason = SystemReason(GetLastError());
    return false;
  }
  auto fail = [&](DWORD err) {
    *reason = SystemReason(err);
    // The handle is closed before the delete because the file was opened with no sharing, and
    // DeleteFileW cannot remove it while that handle is open.
    file.Close();
    DeleteFileW(temp.c_str());
    return false;
  };
  size_t written = 0;
  while (written < text.size()) {
    // WriteFile takes a DWORD length, so the text goes out in pieces of at most 1 MiB; a write
    // that reports zero bytes counts as a failure instead of looping forever.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - written, 1 << 20));
    DWORD done = 0;
    if (!WriteFile(file.Get(), text.data() + written, chunk, &done, nullptr) || done == 0) return fail(GetLastError());
    written += done;
  }
  if (!FlushFileBuffers(file.Get())) return fail(GetLastError());
  if (!file.Close()) return fail(GetLastError());
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(GetLastError());
  }
  return true;
}
