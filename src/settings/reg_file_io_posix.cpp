#include "settings/reg_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "settings/lock_patience.h"

namespace {

constexpr off_t MAX_FILE_SIZE = 4 * 1024 * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = ParentFolder(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

// The store file as a waiting writer sees it: every edit puts a new file (a new inode) in place.
LockPatience::Stamp StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool LockFolder(int folderFd, const std::string& path) {
  return TakeLockPatiently(
      SystemClock(),
      [folderFd] {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) return LockAttempt::TAKEN;
        return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::BUSY : LockAttempt::FAILED;
      },
      [&path] { return StampOf(path); });
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The temporary files of a store are named "<file>.XXXXXX" (mkstemp's six letters and digits).
bool IsTemporaryName(const std::string& name, const std::string& fileName) {
  constexpr size_t SUFFIX = 6;
  if (name.size() != fileName.size() + 1 + SUFFIX || name.compare(0, fileName.size(), fileName) != 0 ||
      name[fileName.size()] != '.') {
    return false;
  }
  for (size_t i = fileName.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes the temporary files that writers killed before their rename left in the folder.
// Runs under the folder lock, so no writer of this store is between its mkstemp and rename;
// a temporary file whose lock someone still holds is kept all the same.
void RemoveAbandonedTemporaries(int folderFd, const std::string& fileName) {
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryName(entry->d_name, fileName)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    FileDescriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is alive
    ::unlinkat(folderFd, name.c_str(), 0);
  }
}

bool ReplaceAtomically(const std::string& path, int folderFd, const std::vector<uint8_t>& bytes, mode_t mode) {
  std::string temporary = path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) return false;
  // Locked while it exists under its temporary name: a later store removes it only once
  // this writer is gone. The second descriptor keeps the lock past the checked close.
  FileDescriptor lockHolder(::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 ? ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0) : -1);
  const bool written =
      lockHolder.Get() >= 0 && ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  const bool closed = ::close(fd.Release()) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  ::fsync(folderFd);  // the rename itself reaches the disk
  return true;
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));  // a FIFO must not block
  if (fd.Get() < 0) return errno == ENOENT ? FileReadResult::MISSING : FileReadResult::FAILED;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MAX_FILE_SIZE) {
    return FileReadResult::FAILED;
  }
  std::vector<uint8_t> data;
  uint8_t chunk[8192];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileReadResult::FAILED;
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
    if (static_cast<off_t>(data.size()) > MAX_FILE_SIZE) return FileReadResult::FAILED;
  }
  *bytes = std::move(data);
  return FileReadResult::OK;
}

bool EditFileLocked(const std::string& path, const FileEdit& edit) {
  const std::string folder = ParentFolder(path);
  if (!MakeFolders(folder)) return false;
  FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.Get() < 0 || !LockFolder(folderFd.Get(), path)) return false;  // closing the folder unlocks it
  RemoveAbandonedTemporaries(folderFd.Get(), path.substr(path.find_last_of('/') + 1));

  std::vector<uint8_t> old;
  const FileReadResult read = ReadWholeFile(path, &old);
  if (read == FileReadResult::FAILED) return false;
  const std::vector<uint8_t>* oldBytes = (read == FileReadResult::OK) ? &old : nullptr;
  const std::optional<std::vector<uint8_t>> updated = edit(oldBytes);
  if (!updated) return false;
  if (oldBytes && *updated == old) return true;

  mode_t mode = 0644;
  struct stat info {};
  if (oldBytes && ::stat(path.c_str(), &info) == 0) mode = info.st_mode & 07777;
  return ReplaceAtomically(path, folderFd.Get(), *updated, mode);
}
