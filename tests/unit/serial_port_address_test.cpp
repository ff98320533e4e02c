// Remote port names: which names are meant as network ports, and how each is read.
#include <gtest/gtest.h>

#include "serial/port_address.h"
#include "serial/serial_texts.h"

namespace {

// A name that must parse: the scheme, host and port expected, and the endpoint text rebuilt from
// them.
struct GoodName {
  const char* name;
  RemoteScheme scheme;
  const char* host;
  uint16_t port;
  const char* endpoint;
};

// Schemes match in either case, ports 1 and 65535 are the accepted bounds, and an IPv6 host is
// stored without its brackets but gets them back in the endpoint text.
constexpr GoodName GOOD_NAMES[] = {
    {"rfc2217://modem-box:2217", RemoteScheme::Rfc2217, "modem-box", 2217, "modem-box:2217"},
    {"tcp://127.0.0.1:4000", RemoteScheme::Tcp, "127.0.0.1", 4000, "127.0.0.1:4000"},
    {"RFC2217://cabinet.site.example:1", RemoteScheme::Rfc2217, "cabinet.site.example", 1, "cabinet.site.example:1"},
    {"TCP://box_7:65535", RemoteScheme::Tcp, "box_7", 65535, "box_7:65535"},
    {"rfc2217://[::1]:2217", RemoteScheme::Rfc2217, "::1", 2217, "[::1]:2217"},
    {"tcp://[fe80::1:2]:23", RemoteScheme::Tcp, "fe80::1:2", 23, "[fe80::1:2]:23"},
    {"tcp://[::ffff:10.0.0.1]:23", RemoteScheme::Tcp, "::ffff:10.0.0.1", 23, "[::ffff:10.0.0.1]:23"},
    {"tcp://255.255.255.255:9", RemoteScheme::Tcp, "255.255.255.255", 9, "255.255.255.255:9"},
};

// Every good name must both count as remote and parse with an empty error.
TEST(RemotePortName, GoodNamesAreRead) {
  for (const auto& c : GOOD_NAMES) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsRemotePortName(std::string_view(c.name)));
    const RemotePortParse parse = ParseRemotePortName(c.name);
    ASSERT_TRUE(parse.address);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.address->scheme, c.scheme);
    EXPECT_EQ(parse.address->host, c.host);
    EXPECT_EQ(parse.address->port, c.port);
    EXPECT_EQ(RemoteEndpointText(*parse.address), c.endpoint);
  }
}

// A name that counts as remote but must fail to parse, and the text that says why.
struct BadName {
  const char* name;
  const char* reason;
};

// The port must be plain digits with nothing after it. An empty host fails before the port is
// checked, and more than one colon outside brackets is taken as an IPv6 address written without
// them.
const BadName BAD_NAMES[] = {
    {"telnet://box:23", REMOTE_TEXT_UNKNOWN_SCHEME},
    {"rfc2217://", REMOTE_TEXT_NO_HOST},
    {"rfc2217://:2217", REMOTE_TEXT_NO_HOST},
    {"tcp://[]:23", REMOTE_TEXT_NO_HOST},
    {"rfc2217://box", REMOTE_TEXT_NO_PORT},
    {"rfc2217://box:", REMOTE_TEXT_NO_PORT},
    {"tcp://[::1]", REMOTE_TEXT_NO_PORT},
    {"tcp://[::1]:", REMOTE_TEXT_NO_PORT},
    {"rfc2217://box:0", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:65536", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:123456", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:-1", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:+80", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:80/", REMOTE_TEXT_BAD_PORT},
    {"rfc2217://box:8a", REMOTE_TEXT_BAD_PORT},
    {"tcp://[::1]x:23", REMOTE_TEXT_BAD_PORT},
    {"tcp://::1:23", REMOTE_TEXT_BARE_IPV6},
    {"tcp://box:23:24", REMOTE_TEXT_BARE_IPV6},
    {"tcp://[::1:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://[box]:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://1.2.3:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://1.2.3.256:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://a..b:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://.box:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://bo x:23", REMOTE_TEXT_BAD_HOST},
    {"tcp://user@box:23", REMOTE_TEXT_BAD_HOST},
};

// Malformed names still count as remote, so they reach the remote parser and the user gets its
// reason, not a local-port failure.
TEST(RemotePortName, MalformedNamesSayWhy) {
  for (const auto& c : BAD_NAMES) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsRemotePortName(std::string_view(c.name)));
    const RemotePortParse parse = ParseRemotePortName(c.name);
    EXPECT_FALSE(parse.address);
    EXPECT_EQ(parse.error, c.reason);
  }
}

TEST(RemotePortName, LocalNamesAreNotRemote) {
  // An empty scheme, a space before "://", a Windows device path and a device path holding a colon
  // are all local names.
  for (const char* name :
       {"COM3", "/dev/ttyUSB0", "", "://box:1", "\\\\.\\COM3", "/dev/serial/by-id/usb-x:y", "a b://c:1"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsRemotePortName(std::string_view(name)));
  }
  // The wide-string overload answers the same as the narrow one.
  EXPECT_TRUE(IsRemotePortName(std::wstring(L"tcp://box:23")));
}

}  // namespace
