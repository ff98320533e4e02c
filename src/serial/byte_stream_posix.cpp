// TCP connections to a serial device server over POSIX sockets.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "serial/byte_stream.h"
#include "serial/name_lookup.h"
#include "serial/serial_texts.h"

namespace {

// Errors after which the connection carries no more bytes; Send and Closed mark the stream closed
// for good on these, and other errors leave it open.
bool IsConnectionGoneError(int err) {
  return err == ECONNRESET || err == EPIPE || err == ENOTCONN || err == ETIMEDOUT || err == EHOSTUNREACH ||
         err == ENETUNREACH || err == ENETRESET || err == ECONNABORTED;
}

std::string SystemText(int err) { return std::generic_category().message(err); }

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Clamps a wait to poll's int range: zero or less becomes 0, so poll looks and returns at once,
// and more than 60000 becomes 60000. A longer Receive therefore returns 0 after a minute, while
// Send and ConnectOne loop on to their deadline.
int PollMs(int64_t ms) { return ms <= 0 ? 0 : static_cast<int>(ms > 60000 ? 60000 : ms); }

// Owns one socket descriptor and closes it in the destructor; copying is deleted so that two
// objects never close the same descriptor. m_closed latches: once set, Receive returns -1 without
// touching the socket, and Send sends nothing.
class PosixByteStream final : public ByteStream {
 public:
  explicit PosixByteStream(int fd) : m_fd(fd) {}
  ~PosixByteStream() override { ::close(m_fd); }
  PosixByteStream(const PosixByteStream&) = delete;
  PosixByteStream& operator=(const PosixByteStream&) = delete;

  int Receive(uint8_t* buffer, size_t capacity, int64_t timeoutMs) override {
    if (m_closed) return -1;
    pollfd p{m_fd, POLLIN, 0};
    const int ready = poll(&p, 1, PollMs(timeoutMs));
    if (ready <= 0) return 0;  // the time-out, or a signal: the caller waits on
    const ssize_t n = ::recv(m_fd, buffer, capacity, MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    m_closed = true;  // an orderly close (0) or a reset
    return -1;
  }

  size_t Send(const uint8_t* data, size_t length, int64_t timeoutMs) override {
    // One deadline for the whole buffer, so all the waits for room together stay within timeoutMs.
    const int64_t endMs = SteadyMs() + timeoutMs;
    size_t done = 0;
    while (done < length && !m_closed) {
      // MSG_NOSIGNAL turns a write to a reset connection into EPIPE instead of SIGPIPE, and EPIPE
      // counts as gone.
      const ssize_t n = ::send(m_fd, data + done, length - done, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Any other failure ends the send with the count so far. Only the errors of
      // IsConnectionGoneError mark the stream closed.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        if (IsConnectionGoneError(errno)) m_closed = true;
        break;
      }
      // The send buffer is full: wait for room until the bound.
      const int64_t left = endMs - SteadyMs();
      if (left <= 0) break;
      pollfd p{m_fd, POLLOUT, 0};
      // A poll time-out loops back to send, which still finds no room and then stops at the spent
      // deadline above. Example: of 10 bytes, if 4 go out and room never comes, 4 is returned.
      if (poll(&p, 1, PollMs(left)) < 0 && errno != EINTR) break;
    }
    return done;
  }

  bool Closed() override {
    if (m_closed) return true;
    uint8_t byte = 0;
    // MSG_PEEK leaves a waiting byte for Receive, and EAGAIN means open with nothing to read.
    // While bytes are still waiting this returns 1, so a closed connection reads as open until
    // those bytes are taken.
    const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && IsConnectionGoneError(errno))) m_closed = true;
    return m_closed;
  }

 private:
  int m_fd;
  bool m_closed = false;
};

// One connection attempt to one address, within the time left; 0 with the socket, or the errno.
int ConnectOne(const HostAddress& address, int64_t endMs, int* fdOut) {
  // Non-blocking, so that connect returns EINPROGRESS and the wait is bounded by endMs. The socket
  // stays non-blocking for the stream, which waits with poll.
  const int fd = ::socket(address.family, address.socketType | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
  if (fd < 0) return errno;
  sockaddr_storage target{};
  if (address.socketAddress.size() > sizeof target) {
    ::close(fd);
    return EINVAL;
  }
  std::memcpy(&target, address.socketAddress.data(), address.socketAddress.size());
  int err = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), static_cast<socklen_t>(address.socketAddress.size())) !=
      0) {
    err = errno;
    // While the connect is under way, SO_ERROR after each wake gives its state. 0 ends the loop
    // connected, EINPROGRESS waits again, and any other code is the failure.
    while (err == EINPROGRESS || err == EINTR) {
      const int64_t left = endMs - SteadyMs();
      if (left <= 0) {
        err = ETIMEDOUT;
        break;
      }
      pollfd p{fd, POLLOUT, 0};
      const int ready = poll(&p, 1, PollMs(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        err = ready == 0 ? ETIMEDOUT : errno;
        break;
      }
      socklen_t size = sizeof err;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0) err = errno;
    }
  }
  if (err != 0) {
    ::close(fd);
    return err;
  }
  // Frames are short and wait for their answers: each goes out at once.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  *fdOut = fd;
  return 0;
}

// The addresses of HOST:PORT from the system's resolver; with `numericOnly`, nothing is asked of
// a name service (an address written as digits is read at once; a name gives EAI_NONAME).
int Resolve(const std::string& host, uint16_t port, bool numericOnly, HostLookup* lookup) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    lookup->failure = {SerialErrorKind::HostUnknown, rc == EAI_SYSTEM ? SystemText(errno) : gai_strerror(rc)};
    return rc;
  }
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(a->ai_addr);
    // The raw sockaddr bytes are copied (ai_addrlen long), so the list outlives freeaddrinfo.
    lookup->addresses.push_back({a->ai_family, a->ai_socktype, a->ai_protocol, {bytes, bytes + a->ai_addrlen}});
  }
  freeaddrinfo(found);
  return 0;
}

StreamConnection Connect(const std::string& host, uint16_t port, int64_t timeoutMs, Clock& clock) {
  const int64_t startMs = clock.NowMs();
  const HostLookup lookup = LookUpHost(Resolve, EAI_NONAME, host, port, timeoutMs, clock);
  if (lookup.addresses.empty()) return {nullptr, lookup.failure};
  // The lookup's time on `clock` comes off the limit, and the rest becomes a steady-clock
  // deadline. For example, a 5000 ms limit with a 1200 ms lookup leaves the connects 3800 ms.
  const int64_t endMs = SteadyMs() + (timeoutMs - (clock.NowMs() - startMs));
  int lastErr = ETIMEDOUT;
  int fd = -1;
  // Each address of the name in turn (IPv6 and IPv4 of "localhost"), all within the one limit.
  for (const HostAddress& address : lookup.addresses) {
    lastErr = ConnectOne(address, endMs, &fd);
    // A time-out ends the search, since the shared deadline is spent; any other error tries the
    // next address, and the last address's error is the one reported.
    if (fd >= 0 || lastErr == ETIMEDOUT) break;
  }
  if (fd >= 0) return {std::make_unique<PosixByteStream>(fd), {}};
  if (lastErr == ETIMEDOUT) return {nullptr, {SerialErrorKind::Unreachable, REMOTE_TEXT_NO_ANSWER}};
  return {nullptr, {SerialErrorKind::Unreachable, SystemText(lastErr)}};
}

}  // namespace

StreamConnector SystemStreamConnector(Clock& clock) {
  // The lambda holds `clock` by reference, so the clock must outlive the connector.
  return [&clock](const std::string& host, uint16_t port, int64_t timeoutMs) {
    return Connect(host, port, timeoutMs, clock);
  };
}
