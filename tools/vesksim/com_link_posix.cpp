#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "com_link.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LOCK_SUFFIX = ".lock";
constexpr int LOCK_ATTEMPTS = 5;
constexpr size_t MAX_TARGET = 4096;

// Opens `path` (made when missing) and takes its lock without waiting: a write lock of the
// open file (an OFD lock), which the port map can query without taking it. -1 when that
// fails; errno is EWOULDBLOCK when a running process holds the lock.
int LockFile(const std::string& path) {
  for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
      const int err = errno;
      ::close(fd);
      errno = (err == EAGAIN || err == EACCES) ? EWOULDBLOCK : err;
      return -1;
    }
    // A holder that was leaving may have removed the file after it was opened here: only
    // the lock of the file that is at the path counts.
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      return fd;
    }
    ::close(fd);
  }
  errno = EWOULDBLOCK;
  return -1;
}

std::string RecordedTarget(int lockFd) {
  char buffer[MAX_TARGET];
  const ssize_t n = ::pread(lockFd, buffer, sizeof buffer, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<size_t>(n));
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(0, end);
}

bool RecordTarget(int lockFd, const std::string& target) {
  const std::string line = target + "\n";
  return ::ftruncate(lockFd, 0) == 0 &&
         ::pwrite(lockFd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
}

std::optional<std::string> LinkTarget(const std::string& link) {
  char target[MAX_TARGET];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  if (n < 0 || static_cast<size_t>(n) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<size_t>(n));
}

}  // namespace

std::string VeskConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/veskConfig";
}

bool ComLink::Create(int comNumber, const std::string& device, std::string* error) {
  const fs::path folder = fs::path(VeskConfigFolder()) / "dosdevices";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = folder.string() + ": " + ec.message();
    return false;
  }
  const std::string link = (folder / ("com" + std::to_string(comNumber))).string();
  const std::string inUse = link + " already exists and names a device in use; choose another --com";
  m_lockPath = link + LOCK_SUFFIX;
  m_lockFd = LockFile(m_lockPath);
  if (m_lockFd < 0) {
    if (error) *error = errno == EWOULDBLOCK ? inUse : m_lockPath + ": " + std::strerror(errno);
    m_lockPath.clear();
    return false;
  }

  struct stat linkStat {};
  if (::lstat(link.c_str(), &linkStat) == 0) {
    struct stat targetStat {};
    const bool isLink = S_ISLNK(linkStat.st_mode);
    const bool dangling = isLink && ::stat(link.c_str(), &targetStat) != 0;
    const std::string recorded = RecordedTarget(m_lockFd);
    const bool leftOver = isLink && !recorded.empty() && LinkTarget(link) == recorded;
    if (!dangling && !leftOver) {
      if (error) *error = inUse;
      ReleaseLock();
      return false;
    }
    ::unlink(link.c_str());
  }
  // Recorded first: a vesksim killed right after the symlink still leaves a link it can be
  // told by.
  if (!RecordTarget(m_lockFd, device) || ::symlink(device.c_str(), link.c_str()) != 0) {
    if (error) *error = link + ": " + std::strerror(errno);
    ReleaseLock();
    return false;
  }
  m_path = link;
  m_target = device;
  return true;
}

void ComLink::Remove() {
  if (!m_path.empty() && LinkTarget(m_path) == m_target) ::unlink(m_path.c_str());
  m_path.clear();
  ReleaseLock();
}

void ComLink::ReleaseLock() {
  if (m_lockFd < 0) return;
  ::unlink(m_lockPath.c_str());  // still locked: nobody else took it in between
  ::close(m_lockFd);
  m_lockFd = -1;
  m_lockPath.clear();
}
