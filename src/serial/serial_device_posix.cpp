// The serial device on Linux: a tty through termios2, with the same settings, bounds and
// exclusivity as a Win32 comm handle.
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "core/clock.h"
#include "core/deadline.h"
#include "serial/line_errors.h"
#include "serial/serial_device.h"
#include "serial/serial_texts.h"
#include "serial/system_error_posix.h"
#include "serial/termios2_posix.h"

namespace {

constexpr int READ_TIMEOUT_MS = 300;
constexpr int WRITE_TIMEOUT_CONSTANT_MS = 100;
constexpr int WRITE_TIMEOUT_PER_BYTE_MS = 10;

bool ReadErrorCounts(int fd, LineErrorCounts* out) {
  serial_icounter_struct icount{};
  if (ioctl(fd, TIOCGICOUNT, &icount) != 0) return false;  // ENOTTY: no counters (ptys, many USB)
  out->frame = static_cast<uint32_t>(icount.frame);
  out->parity = static_cast<uint32_t>(icount.parity);
  out->overrun = static_cast<uint32_t>(icount.overrun);
  out->brk = static_cast<uint32_t>(icount.brk);
  out->bufOverrun = static_cast<uint32_t>(icount.buf_overrun);
  return true;
}

class PosixSerialDevice final : public SerialDevice {
 public:
  explicit PosixSerialDevice(Clock& clock) : m_clock(clock) {}
  ~PosixSerialDevice() override { Close(); }
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return m_fd >= 0; }
  uint32_t ClearErrors() override;
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  bool Gone() override;
  std::string LastOpenError() const override { return m_failure.reason; }
  SerialErrorKind LastOpenErrorKind() const override { return m_failure.kind; }

 private:
  // Closes a half-opened device without touching its settings; always false.
  bool FailOpen(SerialOpenFailure failure);
  void ReleaseFd();

  Clock& m_clock;
  int m_fd = -1;
  bool m_exclusive = false;
  KernelLineSettings m_saved;
  KernelLineSettings m_working;
  bool m_hasCounters = false;
  LineErrorCounts m_counts;
  SerialOpenFailure m_failure;
  bool m_gone = false;  // a hang-up or an I/O error was seen on the open device
  // Bytes read from the line and not yet handed out. One read takes what has arrived, up to
  // the buffer's size: a system call or two for every byte cost a saturated line at 115200
  // baud 23 000 calls a second, and a reader short of CPU time fell behind the line.
  std::array<uint8_t, 256> m_received{};
  size_t m_receivedCount = 0;
  size_t m_receivedNext = 0;
};

// Errors of a read or write that mean the device itself has gone, not the line's data.
bool IsDeviceGoneError(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EBADF; }

bool PosixSerialDevice::Open(const std::string& path, const LineSettings& settings) {
  if (IsOpen()) {
    // The open device stays as it is; a second opening of the same line is refused.
    m_failure = {SerialErrorKind::Busy, SERIAL_TEXT_ALREADY_OPEN};
    return false;
  }
  m_failure = {};
  if (path.empty()) {
    m_failure = {SerialErrorKind::BadName, SERIAL_TEXT_NO_NAME};
    return false;
  }

  m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) return FailOpen(SystemOpenFailure(errno));
  // flock refuses a second opener whoever it is; TIOCEXCL keeps out other programs that
  // do not lock (root passes TIOCEXCL, not the lock).
  if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) return FailOpen({SerialErrorKind::Busy, SERIAL_TEXT_IN_USE});
    return FailOpen(SystemOpenFailure(err));
  }
  if (ioctl(m_fd, TIOCEXCL) != 0) return FailOpen(SystemOpenFailure(errno));
  m_exclusive = true;

  if (int err = ReadKernelLineSettings(m_fd, &m_saved)) return FailOpen(SystemOpenFailure(err));
  if (!MakeWorkingLineSettings(m_saved, settings, &m_working)) {
    return FailOpen({SerialErrorKind::NotSupported, SERIAL_TEXT_BAD_SETTINGS});
  }
  if (int err = WriteKernelLineSettings(m_fd, m_working)) return FailOpen(SystemOpenFailure(err));
  if (int err = ReadKernelLineSettings(m_fd, &m_working)) return FailOpen(SystemOpenFailure(err));

  m_hasCounters = ReadErrorCounts(m_fd, &m_counts);
  tcflush(m_fd, TCIOFLUSH);  // nothing received or queued before this operation is seen
  m_receivedCount = m_receivedNext = 0;
  return true;
}

bool PosixSerialDevice::FailOpen(SerialOpenFailure failure) {
  m_failure = std::move(failure);
  ReleaseFd();
  return false;
}

void PosixSerialDevice::ReleaseFd() {
  if (m_fd < 0) return;
  if (m_exclusive) ioctl(m_fd, TIOCNXCL);
  ::close(m_fd);  // also drops the flock
  m_fd = -1;
  m_exclusive = false;
  m_hasCounters = false;
  m_gone = false;
  m_receivedCount = m_receivedNext = 0;
}

void PosixSerialDevice::Close() {
  if (!IsOpen()) return;
  WriteKernelLineSettings(m_fd, m_saved);  // a device that has gone cannot take them: ignored
  ReleaseFd();
}

uint32_t PosixSerialDevice::ClearErrors() {
  if (!IsOpen() || !m_hasCounters) return 0;
  LineErrorCounts now;
  if (!ReadErrorCounts(m_fd, &now)) return 0;
  const uint32_t mask = LineErrorMask(m_counts, now);
  m_counts = now;
  return mask;
}

int PosixSerialDevice::ReadByte(uint8_t* byte) {
  if (!IsOpen()) return 0;
  if (m_receivedNext < m_receivedCount) {
    *byte = m_received[m_receivedNext++];
    return 1;
  }
  const Deadline deadline(m_clock, READ_TIMEOUT_MS);
  if (m_gone) {
    // A device that has gone answers every read at once: a caller that reads on regardless
    // still gets the read bound, instead of spinning.
    deadline.WaitOut();
    return 0;
  }
  for (;;) {
    pollfd p{m_fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline.RemainingMs()));
    if (ready == 0) return 0;  // the read time-out
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (!(p.revents & POLLIN)) {
      // Hang-up or error without data: the device has gone.
      m_gone = true;
      return 0;
    }
    const ssize_t n = ::read(m_fd, m_received.data(), m_received.size());
    if (n > 0) {
      m_receivedCount = static_cast<size_t>(n);
      m_receivedNext = 1;
      *byte = m_received[0];
      return 1;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // End of file (a hang-up) or an I/O error: the device has gone.
    if (n == 0 || IsDeviceGoneError(errno)) {
      m_gone = true;
      return 0;
    }
    break;
  }
  deadline.WaitOut();
  return 0;
}

bool PosixSerialDevice::Gone() {
  if (!IsOpen()) return false;
  if (!m_gone) {
    // Hang-up and error are reported whatever events are asked for; nothing is read.
    pollfd p{m_fd, 0, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) m_gone = true;
  }
  return m_gone;
}

size_t PosixSerialDevice::Write(const uint8_t* data, size_t length) {
  if (!IsOpen()) return 0;
  const Deadline deadline(m_clock,
                          WRITE_TIMEOUT_CONSTANT_MS + WRITE_TIMEOUT_PER_BYTE_MS * static_cast<int64_t>(length));
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(m_fd, data + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && IsDeviceGoneError(errno)) m_gone = true;
    if (n < 0 && errno != EAGAIN) break;
    // Output buffer full: wait for room until the write bound.
    if (deadline.Expired()) break;
    pollfd p{m_fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline.RemainingMs()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(p.revents & POLLOUT)) break;
  }
  return done;
}

}  // namespace

std::unique_ptr<SerialDevice> MakeLocalSerialDevice(Clock& clock) { return std::make_unique<PosixSerialDevice>(clock); }
