// TCP connections to a serial device server over Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstring>
#include <string>

#include "core/text_convert.h"
#include "serial/byte_stream.h"
#include "serial/name_lookup.h"
#include "serial/serial_texts.h"

namespace {

// Errors after which the connection carries no more bytes; only these mark the stream closed in
// Send and Closed.
bool IsConnectionGoneError(int err) {
  return err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAENOTCONN || err == WSAENETRESET ||
         err == WSAESHUTDOWN || err == WSAETIMEDOUT || err == WSAEHOSTUNREACH || err == WSAENETUNREACH;
}

// The system's message for a Winsock error, without its line end.
std::string SystemText(int err) {
  // FormatMessageW allocates the buffer, which LocalFree releases. Trailing CR, LF, spaces and
  // periods are stripped; an empty result becomes "Winsock error " and the number, and the text is
  // returned as UTF-8.
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::wstring text = (length != 0 && buffer != nullptr) ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  if (text.empty()) text = L"Winsock error " + std::to_wstring(err);
  return ToUtf8(text);
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits until the socket can be read (or written) or the time is up; >0 ready, 0 time-out, <0 error.
int WaitFor(SOCKET s, bool write, int64_t ms) {
  // A negative wait becomes 0, a single look. 2500 ms, for example, splits into 2 s and 500000 µs.
  // select ignores its first argument on Winsock. The failed set is how select reports a
  // non-blocking connect that failed, which counts as ready.
  if (ms < 0) ms = 0;
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(s, &failed);
  timeval tv{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
  return select(0, write ? nullptr : &set, write ? &set : nullptr, &failed, &tv);
}

// Winsock is started once for the life of the program.
bool StartWinsock(int* errOut) {
  // Initialised once, with thread-safe static initialisation; the result code is kept, so a failed
  // start is never retried and every call gets the same code.
  static const int started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  *errOut = started;
  return started == 0;
}

// Owns one socket, closed in the destructor, with copying deleted; m_closed latches as in the
// POSIX stream.
class WinsockByteStream final : public ByteStream {
 public:
  explicit WinsockByteStream(SOCKET s) : m_socket(s) {}
  ~WinsockByteStream() override { closesocket(m_socket); }
  WinsockByteStream(const WinsockByteStream&) = delete;
  WinsockByteStream& operator=(const WinsockByteStream&) = delete;

  int Receive(uint8_t* buffer, size_t capacity, int64_t timeoutMs) override {
    if (m_closed) return -1;
    if (WaitFor(m_socket, false, timeoutMs) <= 0) return 0;
    // The socket was made non-blocking in ConnectOne, so this recv cannot block after select.
    // WSAEWOULDBLOCK counts as no data, while any other error or 0 marks the stream closed.
    const int n = recv(m_socket, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
    if (n > 0) return n;
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    m_closed = true;
    return -1;
  }

  size_t Send(const uint8_t* data, size_t length, int64_t timeoutMs) override {
    const int64_t endMs = SteadyMs() + timeoutMs;
    size_t done = 0;
    while (done < length && !m_closed) {
      const int n = send(m_socket, reinterpret_cast<const char*>(data + done), static_cast<int>(length - done), 0);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      const int err = WSAGetLastError();
      if (err != WSAEWOULDBLOCK) {
        if (IsConnectionGoneError(err)) m_closed = true;
        break;
      }
      const int64_t left = endMs - SteadyMs();
      // A full send buffer: wait for room until the one deadline; a select error ends the send
      // with the count so far.
      if (left <= 0 || WaitFor(m_socket, true, left) < 0) break;
    }
    return done;
  }

  bool Closed() override {
    if (m_closed) return true;
    char byte = 0;
    // On the non-blocking socket a peek returns at once and leaves the byte for Receive.
    // WSAEWOULDBLOCK means open with nothing waiting.
    const int n = recv(m_socket, &byte, 1, MSG_PEEK);
    if (n == 0 || (n < 0 && IsConnectionGoneError(WSAGetLastError()))) m_closed = true;
    return m_closed;
  }

 private:
  SOCKET m_socket;
  bool m_closed = false;
};

// One connection attempt to one address, within the time left; 0 with the socket, or the error.
int ConnectOne(const HostAddress& address, int64_t endMs, SOCKET* out) {
  sockaddr_storage target{};
  // Checked before the socket exists, so nothing needs closing.
  if (address.socketAddress.size() > sizeof target) return WSAEINVAL;
  std::memcpy(&target, address.socketAddress.data(), address.socketAddress.size());
  SOCKET s = socket(address.family, address.socketType, address.protocol);
  if (s == INVALID_SOCKET) return WSAGetLastError();
  // Non-blocking for the connect and for the stream's life, which Receive, Send and Closed rely
  // on.
  u_long nonBlocking = 1;
  // FIONBIO is an unsigned constant for a signed parameter.
  ioctlsocket(s, static_cast<long>(FIONBIO), &nonBlocking);
  int err = 0;
  if (connect(s, reinterpret_cast<const sockaddr*>(&target), static_cast<int>(address.socketAddress.size())) != 0) {
    err = WSAGetLastError();
    // A connect under way gives WSAEWOULDBLOCK and gets one WaitFor for the time left, with no
    // loop. Other connect errors are returned as they are.
    if (err == WSAEWOULDBLOCK) {
      const int ready = WaitFor(s, true, endMs - SteadyMs());
      if (ready == 0) {
        err = WSAETIMEDOUT;
      } else {
        int soError = 0;
        int size = sizeof soError;
        err = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &size) == 0 ? soError
                                                                                                 : WSAGetLastError();
        // select failed but SO_ERROR showed none: select's own error is taken.
        if (err == 0 && ready < 0) err = WSAGetLastError();
      }
    }
  }
  if (err != 0) {
    closesocket(s);
    return err;
  }
  // Frames are short and wait for their answers: each goes out at once.
  const BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  *out = s;
  return 0;
}

// The addresses of HOST:PORT from the system's resolver; with `numericOnly`, nothing is asked of
// a name service (an address written as digits is read at once; a name gives EAI_NONAME).
int Resolve(const std::string& host, uint16_t port, bool numericOnly, HostLookup* lookup) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    // getaddrinfo's codes are Winsock error numbers, so SystemText reads them directly.
    lookup->failure = {SerialErrorKind::HostUnknown, SystemText(rc)};
    return rc;
  }
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(a->ai_addr);
    lookup->addresses.push_back({a->ai_family, a->ai_socktype, a->ai_protocol, {bytes, bytes + a->ai_addrlen}});
  }
  freeaddrinfo(found);
  return 0;
}

StreamConnection Connect(const std::string& host, uint16_t port, int64_t timeoutMs, Clock& clock) {
  const int64_t startMs = clock.NowMs();
  int startErr = 0;
  // Winsock must be started before getaddrinfo or any socket call; a failure is reported as a
  // System error.
  if (!StartWinsock(&startErr)) return {nullptr, {SerialErrorKind::System, SystemText(startErr)}};
  const HostLookup lookup = LookUpHost(Resolve, EAI_NONAME, host, port, timeoutMs, clock);
  if (lookup.addresses.empty()) return {nullptr, lookup.failure};
  // The lookup's time comes off the limit. For example, a 5000 ms limit with a 1200 ms lookup
  // leaves 3800 ms for the connects.
  const int64_t endMs = SteadyMs() + (timeoutMs - (clock.NowMs() - startMs));
  int lastErr = WSAETIMEDOUT;
  SOCKET s = INVALID_SOCKET;
  // Each address of the name in turn (IPv6 and IPv4 of "localhost"), all within the one limit.
  for (const HostAddress& address : lookup.addresses) {
    lastErr = ConnectOne(address, endMs, &s);
    // A time-out ends the search, since the shared deadline is spent; other errors try the next
    // address.
    if (s != INVALID_SOCKET || lastErr == WSAETIMEDOUT) break;
  }
  if (s != INVALID_SOCKET) return {std::make_unique<WinsockByteStream>(s), {}};
  if (lastErr == WSAETIMEDOUT) return {nullptr, {SerialErrorKind::Unreachable, REMOTE_TEXT_NO_ANSWER}};
  return {nullptr, {SerialErrorKind::Unreachable, SystemText(lastErr)}};
}

}  // namespace

StreamConnector SystemStreamConnector(Clock& clock) {
  // The lambda holds `clock` by reference, so the clock must outlive the connector.
  return [&clock](const std::string& host, uint16_t port, int64_t timeoutMs) {
    return Connect(host, port, timeoutMs, clock);
  };
}
