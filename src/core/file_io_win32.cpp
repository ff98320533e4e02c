// Whole files on Windows: wide paths, links followed by opening the path and asking for its
// final name, only disk files, MoveFileExW over an existing file (a plain rename fails there).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/file_handle_win32.h"
#include "core/file_io.h"
#include "core/file_texts.h"
#include "core/text_convert.h"

namespace {

using file_io_detail::IsTemporaryName;
using file_io_detail::TEMPORARY_SUFFIX;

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

bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

HANDLE OpenToLook(const std::wstring& path, DWORD access) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is refused by its type.
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsDiskFile(HANDLE file, uint64_t* size) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  if (size) *size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  return true;
}

// The file a write to `path` lands on: the path itself when it does not exist, else the final
// name of what opening it reaches (through any links); refused when that is no disk file.
bool WritableTarget(const std::string& path, std::wstring* target, std::string* reason) {
  if (path.empty()) return Fail(reason, file_texts::EMPTY_PATH);
  *target = FromUtf8(path);
  FileHandle file(OpenToLook(*target, 0));
  if (!file.Valid()) {
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || Fail(reason, SystemReason(err));
  }
  if (!IsDiskFile(file.Get(), nullptr)) return Fail(reason, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN);
  std::wstring finalName(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(file.Get(), finalName.data(), static_cast<DWORD>(finalName.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= finalName.size()) {
    finalName.resize(n + 1);
    n = GetFinalPathNameByHandleW(file.Get(), finalName.data(), static_cast<DWORD>(finalName.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  if (n != 0 && n < finalName.size()) *target = finalName.substr(0, n);  // else: written by the name given
  return true;
}

// "<target>." and six letters or digits that no file in the folder has yet; the file is opened
// without sharing, so that nobody removes it while it is written.
HANDLE CreateTemporary(const std::wstring& target, std::wstring* temporary, DWORD flags) {
  static std::atomic<uint64_t> counter{0};
  static constexpr wchar_t LETTERS[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr uint64_t LETTER_COUNT = sizeof LETTERS / sizeof LETTERS[0] - 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t seed = (uint64_t{GetCurrentProcessId()} << 20) ^ (GetTickCount64() * 2654435761u) ^
                    (counter++ * 0x9E3779B97F4A7C15ull);
    *temporary = target + L".";
    for (size_t i = 0; i < TEMPORARY_SUFFIX; ++i, seed /= LETTER_COUNT) *temporary += LETTERS[seed % LETTER_COUNT];
    HANDLE handle = CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// Puts the written temporary in the target's place. Replacing a file that somebody has open
// fails for that moment with "access denied": Wine refuses to replace any open file, Windows
// one opened without FILE_SHARE_DELETE (a virus scanner, an editor's preview). Readers hold
// the file for one read, so the replace is tried again while the target stays a writable file,
// for up to REPLACE_PATIENCE_MS; a read-only target or a folder fails at once.
constexpr ULONGLONG REPLACE_PATIENCE_MS = 5000;
constexpr DWORD REPLACE_RETRY_MS = 2;

bool ReplaceTarget(const std::wstring& temporary, const std::wstring& target) {
  const ULONGLONG deadline = GetTickCount64() + REPLACE_PATIENCE_MS;
  for (;;) {
    if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
      return true;
    const DWORD err = GetLastError();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool heldOpen = (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) &&
                          attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    if (!heldOpen || GetTickCount64() >= deadline) {
      SetLastError(err);
      return false;
    }
    Sleep(REPLACE_RETRY_MS);
  }
}

}  // namespace

FileReadResult ReadFileBounded(const std::string& path, size_t maxBytes, std::string* bytes, std::string* reason) {
  FileHandle file(OpenToLook(FromUtf8(path), GENERIC_READ));
  if (!file.Valid()) {
    const DWORD err = GetLastError();
    Fail(reason, SystemReason(err));
    return (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) ? FileReadResult::MISSING
                                                                        : FileReadResult::FAILED;
  }
  uint64_t size = 0;
  if (!IsDiskFile(file.Get(), &size)) {
    Fail(reason, file_texts::NOT_A_REGULAR_FILE);
    return FileReadResult::NOT_REGULAR;
  }
  FileReadResult result = FileReadResult::TOO_LARGE;
  DWORD err = 0;
  if (size <= maxBytes) {
    result = file_io_detail::ReadBounded(maxBytes, bytes, [&](char* data, size_t wanted) -> std::ptrdiff_t {
      DWORD read = 0;
      if (ReadFile(file.Get(), data, static_cast<DWORD>(wanted), &read, nullptr)) return read;
      err = GetLastError();
      return -1;
    });
  }
  if (result == FileReadResult::TOO_LARGE) Fail(reason, file_texts::TOO_LARGE);
  if (result == FileReadResult::FAILED) Fail(reason, SystemReason(err));
  return result;
}

bool WriteFileAtomicallyInPieces(const std::string& path,
                                 const std::function<bool(const FilePieceWriter& write)>& produce,
                                 std::string* reason) {
  std::wstring target;
  if (!WritableTarget(path, &target, reason)) return false;
  std::wstring temporary;
  FileHandle file(CreateTemporary(target, &temporary, FILE_ATTRIBUTE_NORMAL));
  if (!file.Valid()) return Fail(reason, SystemReason(GetLastError()));
  DWORD err = 0;
  auto step = [&err](bool ok) {
    if (!ok && err == 0) err = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return ok;
  };
  const auto writeSome = [&](const char* data, size_t size) -> std::ptrdiff_t {
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    if (!WriteFile(file.Get(), data, chunk, &done, nullptr)) return -1;
    return done;
  };
  const bool written =
      step(produce([&](std::string_view piece) { return file_io_detail::WriteWhole(piece, writeSome); })) &&
      step(FlushFileBuffers(file.Get()) != 0);
  const bool closed = step(file.Close());
  if (!written || !closed || !step(ReplaceTarget(temporary, target))) {
    DeleteFileW(temporary.c_str());
    return Fail(reason, SystemReason(err));
  }
  return true;
}

bool CheckWritableFile(const std::string& path, std::string* reason) {
  std::wstring target;
  if (!WritableTarget(path, &target, reason)) return false;
  const DWORD attributes = GetFileAttributesW(FolderOf(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return Fail(reason, file_texts::FOLDER_MISSING);
  std::wstring probe;
  FileHandle file(CreateTemporary(target, &probe, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE));
  if (!file.Valid())
    return Fail(reason, std::string(file_texts::FOLDER_NOT_WRITABLE) + ": " + SystemReason(GetLastError()));
  return true;
}

void RemoveAbandonedTemporaries(const std::string& path) {
  std::wstring target;
  if (!WritableTarget(path, &target, nullptr)) return;
  const std::wstring folder = FolderOf(target);
  const std::string fileName = ToUtf8(NameOf(target));
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((target + L".*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // A live writer holds its temporary file open without sharing: deleting it fails.
    if (IsTemporaryName(ToUtf8(found.cFileName), fileName)) DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}
