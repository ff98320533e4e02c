#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "append_file.h"
#include "core/text_convert.h"
#include "ctl_texts.h"

namespace {

std::string SystemReason(int err) { return std::generic_category().message(err); }

bool Appendable(const struct stat& info) { return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode); }

}  // namespace

// A device is refused before it is opened (opening one can act on it); the type is looked at
// again on the open file, in case the path changed in between. Non-blocking, so that a FIFO
// without a reader is refused (ENXIO) instead of waiting; the writes then block as usual.
AppendFile::Handle AppendFile::OpenForAppending(const std::string& path, std::string* reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !Appendable(info)) {
    *reason = ToUtf8(ctl_texts::OUTPUT_NOT_APPENDABLE);
    return INVALID;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                        S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
  if (fd < 0) {
    *reason = errno == ENXIO ? std::string("a FIFO that nobody reads") : SystemReason(errno);
    return INVALID;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !Appendable(info) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *reason = Appendable(info) ? SystemReason(errno) : ToUtf8(ctl_texts::OUTPUT_NOT_APPENDABLE);
    ::close(fd);
    return INVALID;
  }
  return fd;
}

bool AppendFile::WriteAll(Handle handle, const std::string& text, std::string* reason) {
  const int fd = static_cast<int>(handle);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      *reason = SystemReason(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void AppendFile::Close(Handle handle) { ::close(static_cast<int>(handle)); }
