#include "serial/port_address.h"

#include <algorithm>
#include <cctype>

#include "core/text_convert.h"
#include "serial/serial_texts.h"

namespace {

constexpr std::string_view SCHEME_END = "://";

struct SchemeName {
  RemoteScheme scheme;
  std::string_view name;
};
constexpr SchemeName SCHEMES[] = {{RemoteScheme::Rfc2217, "rfc2217"}, {RemoteScheme::Tcp, "tcp"}};

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool AllOf(std::string_view text, bool (*pred)(char)) {
  for (char c : text)
    if (!pred(c)) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrDot(char c) { return IsDigit(c) || c == '.'; }
bool IsHostNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}
bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.'; }

// Four numbers 0-255 separated by dots.
bool IsDottedQuad(std::string_view text) {
  int parts = 0;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// A host name: labels of letters, digits, '-' and '_' between single dots; one made of digits
// and dots only must be an IPv4 address.
bool IsHostName(std::string_view host) {
  if (host.empty() || !AllOf(host, IsHostNameChar)) return false;
  if (host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos) return false;
  // A host made only of digits and dots must be a full dotted quad, so "10.0.1" is rejected
  // instead of being taken as a name.
  if (AllOf(host, IsDigitOrDot)) return IsDottedQuad(host);
  return true;
}

bool IsIpv6(std::string_view host) {
  // Only the character set and at least one ':' are checked, not how the groups are arranged.
  return host.size() >= 2 && AllOf(host, IsIpv6Char) && host.find(':') != std::string_view::npos;
}

RemotePortParse Malformed(const char* reason) { return RemotePortParse{std::nullopt, reason}; }

}  // namespace

bool IsRemotePortName(std::string_view name) {
  const size_t end = name.find(SCHEME_END);
  // Requiring end > 0 rejects an empty scheme such as "://host:1".
  if (end == std::string_view::npos || end == 0) return false;
  return AllOf(name.substr(0, end), IsSchemeChar);
}

bool IsRemotePortName(const std::wstring& name) { return IsRemotePortName(ToUtf8(name)); }

RemotePortParse ParseRemotePortName(std::string_view name) {
  if (!IsRemotePortName(name)) return Malformed(REMOTE_TEXT_UNKNOWN_SCHEME);
  const size_t schemeEnd = name.find(SCHEME_END);
  const std::string_view scheme = name.substr(0, schemeEnd);
  RemotePortAddress address;
  bool known = false;
  for (const auto& s : SCHEMES)
    if (SameIgnoringCase(scheme, s.name)) {
      address.scheme = s.scheme;
      known = true;
    }
  if (!known) return Malformed(REMOTE_TEXT_UNKNOWN_SCHEME);

  std::string_view rest = name.substr(schemeEnd + SCHEME_END.size());
  std::string_view host;
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return Malformed(REMOTE_TEXT_BAD_HOST);
    // The brackets are stripped: "[::1]:23" gives host "::1" and leaves "]:23" to be checked for
    // the colon.
    host = rest.substr(1, close - 1);
    if (host.empty()) return Malformed(REMOTE_TEXT_NO_HOST);
    if (!IsIpv6(host)) return Malformed(REMOTE_TEXT_BAD_HOST);
    rest = rest.substr(close + 1);
    if (rest.empty()) return Malformed(REMOTE_TEXT_NO_PORT);
    if (rest.front() != ':') return Malformed(REMOTE_TEXT_BAD_PORT);
    rest = rest.substr(1);
  } else {
    if (std::count(rest.begin(), rest.end(), ':') > 1) return Malformed(REMOTE_TEXT_BARE_IPV6);
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
      return rest.empty() ? Malformed(REMOTE_TEXT_NO_HOST) : Malformed(REMOTE_TEXT_NO_PORT);
    host = rest.substr(0, colon);
    if (host.empty()) return Malformed(REMOTE_TEXT_NO_HOST);
    rest = rest.substr(colon + 1);
    if (!IsHostName(host)) return Malformed(REMOTE_TEXT_BAD_HOST);
  }
  if (rest.empty()) return Malformed(REMOTE_TEXT_NO_PORT);
  // Five digits at most keeps stoi within int. "65536" passes this check and is caught by the
  // range test below, as is "0".
  if (rest.size() > 5 || !AllOf(rest, IsDigit)) return Malformed(REMOTE_TEXT_BAD_PORT);
  const int port = std::stoi(std::string(rest));
  if (port < 1 || port > 65535) return Malformed(REMOTE_TEXT_BAD_PORT);
  address.host = std::string(host);
  address.port = static_cast<uint16_t>(port);
  return RemotePortParse{address, {}};
}

std::string RemoteEndpointText(const RemotePortAddress& address) {
  // A host containing ':' is taken as IPv6 and bracketed again, so "::1" with port 23 gives
  // "[::1]:23".
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}
