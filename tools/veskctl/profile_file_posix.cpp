/*
 * Reads and writes profile files with POSIX calls. ReadProfileFile checks the opened file's type
 * and size, then reads it in bounded chunks. WriteFileAtomically fills a temporary file beside the
 * target and renames it over the target. Fd owns each descriptor, so every early throw or return
 * closes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/text_convert.h"
#include "profile_file.h"
#include "value_parsing.h"

namespace {

std::string SystemReason(int err) { return std::generic_category().message(err); }

ValueError FileError(const std::string& path, const std::string& why) {
  return ValueError(L"--profile: " + FromUtf8(path) + L": " + FromUtf8(why));
}

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  // Gives up ownership so the caller can close the descriptor itself and see whether that close
  // failed; the destructor then skips it.
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

}  // namespace

std::string ReadProfileFile(const std::string& path) {
  // Non-blocking, so that opening a FIFO without a writer does not wait; the type is looked at
  // on the open file itself.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) throw FileError(path, SystemReason(errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw FileError(path, SystemReason(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(path, "не обычный файл");
  if (static_cast<unsigned long long>(info.st_size) > MAX_PROFILE_BYTES) throw FileError(path, "больше 1 МиБ");
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, SystemReason(errno));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (text.size() > MAX_PROFILE_BYTES) throw FileError(path, "больше 1 МиБ");
  }
  return text;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* reason) {
  // The temporary file sits in the target's folder, so the rename stays on one file system and
  // replaces the target in one step; mkstemp fills in the six X.
  std::string temp = path + ".XXXXXX";
  Fd fd(::mkstemp(temp.data()));
  if (fd.Get() < 0) {
    *reason = SystemReason(errno);
    return false;
  }
  auto fail = [&](int err) {
    *reason = SystemReason(err);
    ::unlink(temp.c_str());
    return false;
  };
  ::fchmod(fd.Get(), 0644);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.Get(), text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<size_t>(n);
  }
  // The data is synced before the rename, so the name never points at bytes not yet on disk; on
  // any failure the temporary file is unlinked and the target keeps its old content.
  if (::fsync(fd.Get()) != 0) return fail(errno);
  if (::close(fd.Release()) != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}
