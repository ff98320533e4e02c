// The lock of the .reg store on POSIX systems: an exclusive advisory lock on the store's folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/file_descriptor_posix.h"
#include "settings/lock_patience.h"
#include "settings/reg_file_io.h"

namespace {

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

// Closing the folder unlocks it.
class FolderLock final : public StoreLock {
 public:
  explicit FolderLock(int fd) : m_folder(fd) {}
  FileDescriptor m_folder;
};

}  // namespace

std::unique_ptr<StoreLock> LockStore(const std::string& path) {
  const std::string folder = ParentFolder(path);
  if (!MakeFolders(folder)) return nullptr;
  auto lock = std::make_unique<FolderLock>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const int folderFd = lock->m_folder.Get();
  if (folderFd < 0) return nullptr;
  const bool taken = TakeLockPatiently(
      SystemClock(),
      [folderFd] {
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) return LockAttempt::TAKEN;
        return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::BUSY : LockAttempt::FAILED;
      },
      [&path] { return StampOf(path); });
  if (!taken) return nullptr;
  return lock;
}
