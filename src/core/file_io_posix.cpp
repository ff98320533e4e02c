// Whole files on POSIX systems: links followed by hand (lstat, readlink), mkostemp and rename
// for the atomic write, flock on the temporary file to mark a live writer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/file_descriptor_posix.h"
#include "core/file_io.h"
#include "core/file_texts.h"

namespace {

using file_io_detail::IsTemporaryName;

constexpr int MAX_LINKS = 40;  // what the kernel allows before ELOOP
constexpr mode_t NEW_FILE_MODE = 0644;

std::string SystemReason(int err) { return std::generic_category().message(err); }

bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The file a write to a path lands on: the path itself, or where its chain of links ends.
struct WriteTarget {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
};

bool ResolveTarget(const std::string& path, WriteTarget* target, std::string* reason) {
  std::string current = path;
  for (int links = 0; links <= MAX_LINKS; ++links) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return Fail(reason, SystemReason(errno));
      *target = {current, false, 0};
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      *target = {current, true, info.st_mode};
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return Fail(reason, SystemReason(errno));
    if (static_cast<size_t>(n) >= link.size()) return Fail(reason, SystemReason(ENAMETOOLONG));
    link.resize(static_cast<size_t>(n));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  return Fail(reason, file_texts::TOO_MANY_LINKS);
}

// Resolves `path` and refuses a target that exists and is not a regular file.
bool WritableTarget(const std::string& path, WriteTarget* target, std::string* reason) {
  if (path.empty()) return Fail(reason, file_texts::EMPTY_PATH);
  if (!ResolveTarget(path, target, reason)) return false;
  if (target->exists && !S_ISREG(target->mode)) return Fail(reason, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN);
  return true;
}

ptrdiff_t ReadSome(int fd, char* data, size_t size, int* err) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) {
      if (n < 0) *err = errno;
      return n;
    }
  }
}

ptrdiff_t WriteSome(int fd, const char* data, size_t size, int* err) {
  for (;;) {
    const ssize_t n = ::write(fd, data, size);
    if (n >= 0 || errno != EINTR) {
      if (n < 0) *err = errno;
      return n;
    }
  }
}

}  // namespace

FileReadResult ReadFileBounded(const std::string& path, size_t maxBytes, std::string* bytes, std::string* reason) {
  // Non-blocking, so that opening a FIFO without a writer does not wait; the type is looked at
  // on the open file itself.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    const int err = errno;
    Fail(reason, SystemReason(err));
    return err == ENOENT ? FileReadResult::MISSING : FileReadResult::FAILED;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    Fail(reason, SystemReason(errno));
    return FileReadResult::FAILED;
  }
  if (!S_ISREG(info.st_mode)) {
    Fail(reason, file_texts::NOT_A_REGULAR_FILE);
    return FileReadResult::NOT_REGULAR;
  }
  FileReadResult result = FileReadResult::TOO_LARGE;
  int err = 0;
  if (static_cast<unsigned long long>(info.st_size) <= maxBytes) {
    result = file_io_detail::ReadBounded(maxBytes, bytes,
                                         [&](char* data, size_t size) { return ReadSome(fd.Get(), data, size, &err); });
  }
  if (result == FileReadResult::TOO_LARGE) Fail(reason, file_texts::TOO_LARGE);
  if (result == FileReadResult::FAILED) Fail(reason, SystemReason(err));
  return result;
}

bool WriteFileAtomicallyInPieces(const std::string& path,
                                 const std::function<bool(const FilePieceWriter& write)>& produce,
                                 std::string* reason) {
  WriteTarget target;
  if (!WritableTarget(path, &target, reason)) return false;
  std::string temporary = target.path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.Valid()) return Fail(reason, SystemReason(errno));
  int err = 0;
  auto step = [&err](bool ok) {
    if (!ok && err == 0) err = errno != 0 ? errno : EIO;
    return ok;
  };
  // Locked while it exists under its temporary name (see RemoveAbandonedTemporaries). The
  // second descriptor keeps the lock past the checked close.
  FileDescriptor lockHolder(::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 ? ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0) : -1);
  const mode_t mode = target.exists ? (target.mode & 07777) : NEW_FILE_MODE;
  const bool written =
      step(lockHolder.Valid()) && step(::fchmod(fd.Get(), mode) == 0) && step(produce([&](std::string_view piece) {
        return file_io_detail::WriteWhole(
            piece, [&](const char* data, size_t size) { return WriteSome(fd.Get(), data, size, &err); });
      })) &&
      step(::fsync(fd.Get()) == 0);
  const bool closed = step(fd.Close());
  if (!written || !closed || !step(::rename(temporary.c_str(), target.path.c_str()) == 0)) {
    ::unlink(temporary.c_str());
    return Fail(reason, SystemReason(err));
  }
  FileDescriptor folder(::open(FolderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());  // the rename itself reaches the disk
  return true;
}

bool CheckWritableFile(const std::string& path, std::string* reason) {
  WriteTarget target;
  if (!WritableTarget(path, &target, reason)) return false;
  const std::string folder = FolderOf(target.path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(reason, file_texts::FOLDER_MISSING);
  // The folder takes a file when a temporary file can be made in it (a read-only or virtual
  // file system refuses what its permission bits allow).
  std::string probe = target.path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(probe.data(), O_CLOEXEC));
  if (!fd.Valid()) return Fail(reason, std::string(file_texts::FOLDER_NOT_WRITABLE) + ": " + SystemReason(errno));
  ::unlink(probe.c_str());
  return true;
}

void RemoveAbandonedTemporaries(const std::string& path) {
  WriteTarget target;
  if (!ResolveTarget(path, &target, nullptr)) return;
  const std::string fileName = NameOf(target.path);
  FileDescriptor folderFd(::open(FolderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.Valid()) return;
  const int listFd = ::openat(folderFd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    FileDescriptor fd(
        ::openat(folderFd.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is alive
    ::unlinkat(folderFd.Get(), name.c_str(), 0);
  }
}
