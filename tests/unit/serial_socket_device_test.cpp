// The Telnet codec and the socket device on a scripted connection: negotiation of the
// COM-PORT-OPTION, the line settings set at open and put back at close, 0xFF escaped both
// ways (a pair split between two reads included), suboptions in the middle of data, servers
// that refuse or answer nothing, and a connection that closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "serial/serial_texts.h"
#include "serial/socket_serial_device.h"
#include "serial/telnet_codec.h"
#include "virtual_clock.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace telnet;

// A serial device server at the far end of a scripted connection. It reads what the client
// sends like an RFC 2217 server: answers the option requests, keeps the remote port's line
// settings (answering each command with its value, a value of 0 with the current one), and
// collects the data bytes that reach the modem. What it sends back is readable from a virtual
// time on, chunk by chunk as the scripts split it.
class FakeServer {
 public:
  enum class Mode { Accepts, Refuses, Silent, NoSettingAnswers, SetsOtherRate };
  explicit FakeServer(VirtualClock& clock) : m_clock(&clock) {}

  Mode m_mode = Mode::Accepts;
  bool m_telnet = true;  // false: a raw TCP port, every byte is data
  // The remote port's settings, as COM-PORT-OPTION values (9600 7E2 at first).
  uint32_t m_baud = 9600;
  uint8_t m_dataSize = 7, m_parity = PARITY_EVEN, m_stopSize = STOPSIZE_TWO;
  int m_purges = 0;
  Bytes m_lineData;  // data bytes that reached the modem
  Bytes m_received;  // every byte the client sent
  std::optional<int64_t> m_closedAtMs;
  bool m_resetOnSend = false;  // the connection is reset: sends take nothing

  // Bytes for the client, readable from `atMs` (default now) as one chunk.
  void Send(const Bytes& bytes, int64_t atMs = -1) { m_chunks.push_back({atMs < 0 ? m_clock->NowMs() : atMs, bytes}); }
  void CloseAt(int64_t atMs) { m_closedAtMs = atMs; }

  // --- the connection, as the client sees it ---
  int Receive(uint8_t* buffer, size_t capacity, int64_t timeoutMs) {
    if (!m_chunks.empty() && m_chunks.front().atMs <= m_clock->NowMs() + timeoutMs &&
        (!m_closedAtMs || m_chunks.front().atMs <= *m_closedAtMs)) {
      if (m_chunks.front().atMs > m_clock->NowMs()) m_clock->Advance(m_chunks.front().atMs - m_clock->NowMs());
      Bytes& chunk = m_chunks.front().bytes;
      const size_t n = std::min(capacity, chunk.size());
      std::copy(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n), buffer);
      chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
      if (chunk.empty()) m_chunks.pop_front();
      return static_cast<int>(n);
    }
    if (m_closedAtMs && *m_closedAtMs <= m_clock->NowMs() + timeoutMs) {
      if (*m_closedAtMs > m_clock->NowMs()) m_clock->Advance(*m_closedAtMs - m_clock->NowMs());
      return -1;
    }
    m_clock->Advance(timeoutMs);
    return 0;
  }
  size_t Take(const uint8_t* data, size_t length) {
    if (m_resetOnSend || Closed()) return 0;
    for (size_t i = 0; i < length; ++i) Parse(data[i]);
    // Like ser2net, a query (value 0) is answered with the value the port has once everything
    // that came with it is taken in: a set of the same kind in the same write changes it.
    for (uint8_t command : m_queries)
      Send(Codec::ComPortCommand(static_cast<uint8_t>(command + SERVER_REPLY_OFFSET), CurrentValue(command)));
    m_queries.clear();
    for (const Bytes& answer : m_held) Send(answer);
    m_held.clear();
    return length;
  }
  bool Closed() const {
    return (m_resetOnSend || (m_closedAtMs && *m_closedAtMs <= m_clock->NowMs())) &&
           (m_chunks.empty() || m_chunks.front().atMs > m_clock->NowMs());
  }

 private:
  struct Chunk {
    int64_t atMs;
    Bytes bytes;
  };

  void Parse(uint8_t b) {
    m_received.push_back(b);
    if (!m_telnet) {
      m_lineData.push_back(b);
      return;
    }
    m_command.push_back(b);
    const Bytes& c = m_command;
    if (c[0] != IAC) {
      m_lineData.push_back(b);
      m_command.clear();
    } else if (c.size() == 2 && c[1] == IAC) {
      m_lineData.push_back(IAC);
      m_command.clear();
    } else if (c.size() == 3 && c[1] >= WILL && c[1] <= DONT) {
      Negotiate(c[1], c[2]);
      m_command.clear();
    } else if (c.size() >= 4 && c[1] == SB && c[c.size() - 2] == IAC && c.back() == SE) {
      Bytes value;
      for (size_t i = 4; i + 2 < c.size(); ++i) {
        value.push_back(c[i]);
        if (c[i] == IAC) ++i;  // a doubled 0xFF
      }
      SubOption(c[3], value);
      m_command.clear();
    }
  }

  void Negotiate(uint8_t verb, uint8_t option) {
    if (m_mode == Mode::Silent) return;
    if (verb == WILL && option == OPTION_COM_PORT) Send({IAC, m_mode == Mode::Refuses ? DONT : DO, option});
    if (verb == WILL && option == OPTION_BINARY) Send({IAC, DO, option});
    if (verb == DO && option == OPTION_BINARY) Send({IAC, WILL, option});
  }

  void SubOption(uint8_t command, const Bytes& value) {
    if (m_mode == Mode::NoSettingAnswers) return;
    Bytes answer = value;
    switch (command) {
      case SET_BAUDRATE: {
        const uint32_t rate = *BaudRateOf(value);
        // SetsOtherRate: a port that does not know 19200 runs at 38400 instead.
        if (rate != 0) m_baud = (m_mode == Mode::SetsOtherRate && rate == 19200) ? 38400 : rate;
        answer = BaudRateValue(m_baud);
        break;
      }
      case SET_DATASIZE:
        if (value[0] != 0) m_dataSize = value[0];
        answer = {m_dataSize};
        break;
      case SET_PARITY:
        if (value[0] != 0) m_parity = value[0];
        answer = {m_parity};
        break;
      case SET_STOPSIZE:
        if (value[0] != 0) m_stopSize = value[0];
        answer = {m_stopSize};
        break;
      case PURGE_DATA: ++m_purges; break;
      default: return;
    }
    Bytes wire = Codec::ComPortCommand(static_cast<uint8_t>(command + SERVER_REPLY_OFFSET), answer);
    // Like ser2net, a setting is answered once applied, after what came with it (a purge).
    const bool setting =
        command != PURGE_DATA && std::any_of(value.begin(), value.end(), [](uint8_t v) { return v != 0; });
    if (setting)
      m_held.push_back(wire);
    else if (command == PURGE_DATA)
      Send(wire);
    else
      m_queries.push_back(command);
  }

  Bytes CurrentValue(uint8_t command) const {
    switch (command) {
      case SET_BAUDRATE: return BaudRateValue(m_baud);
      case SET_DATASIZE: return {m_dataSize};
      case SET_PARITY: return {m_parity};
      default: return {m_stopSize};
    }
  }

  VirtualClock* m_clock;
  std::deque<Chunk> m_chunks;
  Bytes m_command;
  std::vector<Bytes> m_held;       // answers sent once the client's bytes are all taken
  std::vector<uint8_t> m_queries;  // queries answered then, with the values of that moment
};

class ScriptedStream : public ByteStream {
 public:
  explicit ScriptedStream(FakeServer& server) : m_server(server) {}
  int Receive(uint8_t* buffer, size_t capacity, int64_t timeoutMs) override {
    return m_server.Receive(buffer, capacity, timeoutMs);
  }
  size_t Send(const uint8_t* data, size_t length, int64_t) override { return m_server.Take(data, length); }
  bool Closed() override { return m_server.Closed(); }

 private:
  FakeServer& m_server;
};

class SocketDeviceTest : public testing::Test {
 protected:
  SocketDeviceTest()
      : m_device(MakeSocketSerialDevice(
            [this](const std::string& host, uint16_t port, int64_t timeoutMs) -> StreamConnection {
              ++m_connects;
              m_host = host;
              m_port = port;
              m_connectTimeoutMs = timeoutMs;
              if (m_refuse) return {nullptr, {SerialErrorKind::Unreachable, "Connection refused"}};
              return {std::make_unique<ScriptedStream>(m_server), {}};
            },
            m_clock)) {}

  Bytes ReadAll() {
    Bytes got;
    uint8_t b = 0;
    while (m_device->ReadByte(&b) == 1) got.push_back(b);
    return got;
  }
  size_t Write(const Bytes& bytes) { return m_device->Write(bytes.data(), bytes.size()); }

  VirtualClock m_clock;
  FakeServer m_server{m_clock};
  std::unique_ptr<SerialDevice> m_device;
  int m_connects = 0;
  std::string m_host;
  uint16_t m_port = 0;
  int64_t m_connectTimeoutMs = 0;
  bool m_refuse = false;
  const LineSettings m_line{19200, Parity::NONE, 8, StopBits::ONE};
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(SocketDeviceTest, OpenNegotiatesSetsThePortAndPurgesCloseRestores) {
  ASSERT_TRUE(m_device->Open("rfc2217://[::1]:2217", m_line)) << m_device->LastOpenError();
  EXPECT_EQ(m_connects, 1);
  EXPECT_EQ(m_host, "::1");
  EXPECT_EQ(m_port, 2217);
  EXPECT_EQ(m_connectTimeoutMs, 3000);
  const Bytes expectedOpen = Concat({
      {IAC, WILL, 0, IAC, DO, 0, IAC, WILL, 44},
      {IAC, SB, 44, 1, 0, 0, 0, 0, IAC, SE},
      {IAC, SB, 44, 2, 0, IAC, SE},
      {IAC, SB, 44, 3, 0, IAC, SE},
      {IAC, SB, 44, 4, 0, IAC, SE},
      {IAC, SB, 44, 1, 0, 0, 0x4B, 0x00, IAC, SE},  // 19200
      {IAC, SB, 44, 2, 8, IAC, SE},
      {IAC, SB, 44, 3, 1, IAC, SE},
      {IAC, SB, 44, 4, 1, IAC, SE},
      {IAC, SB, 44, 12, 3, IAC, SE},
  });
  EXPECT_EQ(m_server.m_received, expectedOpen);
  EXPECT_EQ(m_server.m_baud, 19200u);
  EXPECT_EQ(m_server.m_dataSize, 8);
  EXPECT_EQ(m_server.m_parity, PARITY_NONE);
  EXPECT_EQ(m_server.m_stopSize, STOPSIZE_ONE);
  EXPECT_EQ(m_server.m_purges, 1);
  EXPECT_TRUE(m_server.m_lineData.empty());

  m_server.m_received.clear();
  m_device->Close();
  EXPECT_FALSE(m_device->IsOpen());
  const Bytes expectedClose = Concat({
      {IAC, SB, 44, 1, 0, 0, 0x25, 0x80, IAC, SE},  // 9600
      {IAC, SB, 44, 2, 7, IAC, SE},
      {IAC, SB, 44, 3, 3, IAC, SE},
      {IAC, SB, 44, 4, 2, IAC, SE},
  });
  EXPECT_EQ(m_server.m_received, expectedClose);
  EXPECT_EQ(m_server.m_baud, 9600u);
  EXPECT_EQ(m_server.m_dataSize, 7);
  EXPECT_EQ(m_server.m_parity, PARITY_EVEN);
  EXPECT_EQ(m_server.m_stopSize, STOPSIZE_TWO);
}

TEST_F(SocketDeviceTest, ParityAndStopBitsGoAsTheOptionsValues) {
  ASSERT_TRUE(m_device->Open("rfc2217://box:1", LineSettings{1200, Parity::ODD, 8, StopBits::TWO}));
  EXPECT_EQ(m_server.m_baud, 1200u);
  EXPECT_EQ(m_server.m_parity, PARITY_ODD);
  EXPECT_EQ(m_server.m_stopSize, STOPSIZE_TWO);
  m_device->Close();
  ASSERT_TRUE(m_device->Open("rfc2217://box:1", LineSettings{115200, Parity::EVEN, 8, StopBits::ONE}));
  EXPECT_EQ(m_server.m_baud, 115200u);
  EXPECT_EQ(m_server.m_parity, PARITY_EVEN);
  EXPECT_EQ(m_server.m_stopSize, STOPSIZE_ONE);
}

TEST_F(SocketDeviceTest, DataIsEscapedBothWays) {
  ASSERT_TRUE(m_device->Open("rfc2217://box:2217", m_line));
  m_server.m_received.clear();
  EXPECT_EQ(Write({0x7E, 0xFF, 0x11, 0x13, 0xFF, 0xFF}), 6u);
  EXPECT_EQ(m_server.m_received, (Bytes{0x7E, 0xFF, 0xFF, 0x11, 0x13, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(m_server.m_lineData, (Bytes{0x7E, 0xFF, 0x11, 0x13, 0xFF, 0xFF}));

  // 0xFF pairs whole, and split between two reads.
  m_server.Send({0x01, 0xFF, 0xFF, 0x02, 0xFF});
  m_server.Send({0xFF, 0x13, 0x11});
  EXPECT_EQ(ReadAll(), (Bytes{0x01, 0xFF, 0x02, 0xFF, 0x13, 0x11}));
}

TEST_F(SocketDeviceTest, SuboptionsAndRequestsInTheMiddleOfDataAreTakenOut) {
  ASSERT_TRUE(m_device->Open("rfc2217://box:2217", m_line));
  m_server.m_received.clear();
  // A modem-state notice split over three reads, and an echo offer between data bytes.
  m_server.Send({0x10, IAC, SB});
  m_server.Send({44, 107, 0xFF});
  m_server.Send({0xFF, IAC, SE, 0x20, IAC, WILL, 1, 0x30, IAC, 241, 0x40});
  EXPECT_EQ(ReadAll(), (Bytes{0x10, 0x20, 0x30, 0x40}));
  // Echo is refused; the answer goes out at once.
  EXPECT_EQ(m_server.m_received, (Bytes{IAC, DONT, 1}));
}

TEST_F(SocketDeviceTest, AReadWaitsTheBoundAndAByteEndsItAtOnce) {
  ASSERT_TRUE(m_device->Open("rfc2217://box:2217", m_line));
  uint8_t b = 0;
  int64_t start = m_clock.NowMs();
  EXPECT_EQ(m_device->ReadByte(&b), 0);
  EXPECT_EQ(m_clock.NowMs() - start, 300);
  m_server.Send({0x55}, m_clock.NowMs() + 120);
  start = m_clock.NowMs();
  EXPECT_EQ(m_device->ReadByte(&b), 1);
  EXPECT_EQ(b, 0x55);
  EXPECT_EQ(m_clock.NowMs() - start, 120);
}

TEST_F(SocketDeviceTest, ARawPortPassesEveryByteAsItIs) {
  m_server.m_telnet = false;
  ASSERT_TRUE(m_device->Open("tcp://127.0.0.1:4000", m_line));
  EXPECT_TRUE(m_server.m_received.empty());  // no negotiation, no settings, no purge
  EXPECT_EQ(Write({0xFF, 0x11}), 2u);
  EXPECT_EQ(m_server.m_received, (Bytes{0xFF, 0x11}));
  m_server.Send({0xFF, 0xFF, 0x13});
  EXPECT_EQ(ReadAll(), (Bytes{0xFF, 0xFF, 0x13}));
  m_device->Close();
  EXPECT_EQ(m_server.m_received, (Bytes{0xFF, 0x11}));
  // 9 data bits are the server's business on a raw port.
  EXPECT_TRUE(m_device->Open("tcp://127.0.0.1:4000", LineSettings{9600, Parity::NONE, 9, StopBits::ONE}));
}

struct RefusalCase {
  FakeServer::Mode mode;
  SerialErrorKind kind;
  const char* reason;
  int64_t takesMs;
};

TEST_F(SocketDeviceTest, ServersThatDoNotLetTheLineBeSetAreRefused) {
  const RefusalCase cases[] = {
      {FakeServer::Mode::Refuses, SerialErrorKind::NoLineControl, REMOTE_TEXT_COM_PORT_REFUSED, 0},
      {FakeServer::Mode::Silent, SerialErrorKind::NoLineControl, REMOTE_TEXT_COM_PORT_SILENT, 3000},
      {FakeServer::Mode::NoSettingAnswers, SerialErrorKind::NoLineControl, REMOTE_TEXT_SETTINGS_UNCONFIRMED, 3000},
      {FakeServer::Mode::SetsOtherRate, SerialErrorKind::NotSupported, REMOTE_TEXT_SETTINGS_REFUSED, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    m_server = FakeServer(m_clock);
    m_server.m_mode = c.mode;
    const int64_t start = m_clock.NowMs();
    EXPECT_FALSE(m_device->Open("rfc2217://box:2217", m_line));
    EXPECT_EQ(m_clock.NowMs() - start, c.takesMs);
    EXPECT_FALSE(m_device->IsOpen());
    EXPECT_EQ(m_device->LastOpenErrorKind(), c.kind);
    EXPECT_EQ(m_device->LastOpenError(), c.reason);
  }
  // The rate the server put in its place is taken back: the port keeps the settings it had.
  EXPECT_EQ(m_server.m_baud, 9600u);
  EXPECT_EQ(m_server.m_dataSize, 7);
}

TEST_F(SocketDeviceTest, OpenFailuresBeforeAnyConnection) {
  EXPECT_FALSE(m_device->Open("rfc2217://box", m_line));
  EXPECT_EQ(m_device->LastOpenErrorKind(), SerialErrorKind::BadName);
  EXPECT_EQ(m_device->LastOpenError(), REMOTE_TEXT_NO_PORT);
  EXPECT_FALSE(m_device->Open("rfc2217://box:2217", LineSettings{9600, Parity::NONE, 9, StopBits::ONE}));
  EXPECT_EQ(m_device->LastOpenErrorKind(), SerialErrorKind::NotSupported);
  EXPECT_EQ(m_device->LastOpenError(), SERIAL_TEXT_BAD_SETTINGS);
  EXPECT_EQ(m_connects, 0);
  m_refuse = true;
  EXPECT_FALSE(m_device->Open("tcp://box:23", m_line));
  EXPECT_EQ(m_device->LastOpenErrorKind(), SerialErrorKind::Unreachable);
  EXPECT_EQ(m_device->LastOpenError(), "Connection refused");
  EXPECT_FALSE(m_device->IsOpen());
}

TEST_F(SocketDeviceTest, AClosedConnectionIsADeviceThatHasGone) {
  ASSERT_TRUE(m_device->Open("rfc2217://box:2217", m_line));
  m_server.Send({0x42});
  m_server.CloseAt(m_clock.NowMs() + 50);
  EXPECT_FALSE(m_device->Gone());  // a byte is still to be read
  uint8_t b = 0;
  EXPECT_EQ(m_device->ReadByte(&b), 1);
  int64_t start = m_clock.NowMs();
  EXPECT_EQ(m_device->ReadByte(&b), 0);
  EXPECT_EQ(m_clock.NowMs() - start, 50);  // the close ends the read
  EXPECT_TRUE(m_device->Gone());
  start = m_clock.NowMs();
  EXPECT_EQ(m_device->ReadByte(&b), 0);
  EXPECT_EQ(m_clock.NowMs() - start, 300);  // later reads keep the bound
  EXPECT_EQ(Write({0x01}), 0u);
  m_server.m_received.clear();
  m_device->Close();
  EXPECT_TRUE(m_server.m_received.empty());  // nothing to put back on a closed connection
  EXPECT_FALSE(m_device->Gone());
}

TEST_F(SocketDeviceTest, AResetSeenByAWriteIsADeviceThatHasGone) {
  ASSERT_TRUE(m_device->Open("tcp://box:23", m_line));
  EXPECT_FALSE(m_device->Gone());
  m_server.m_resetOnSend = true;
  EXPECT_EQ(Write({0x01, 0x02}), 0u);
  EXPECT_TRUE(m_device->Gone());
}

TEST(TelnetCodec, AnswersOptionsOnceAndRefusesUnknownOnes) {
  Codec codec;
  codec.Begin(true);
  EXPECT_EQ(codec.TakeOutgoing(), (Bytes{IAC, WILL, 0, IAC, DO, 0, IAC, WILL, 44}));
  std::deque<uint8_t> data;
  const Bytes answers{IAC, DO, 0, IAC, WILL, 0, IAC, DO, 44, IAC, DO, 3, IAC, WILL, 3, IAC, DO, 24, IAC, WILL, 1};
  codec.Receive(answers.data(), answers.size(), data);
  EXPECT_TRUE(data.empty());
  // Answers to what was asked are not answered again; new requests are, once.
  EXPECT_EQ(codec.TakeOutgoing(), (Bytes{IAC, WILL, 3, IAC, DO, 3, IAC, WONT, 24, IAC, DONT, 1}));
  EXPECT_EQ(codec.Ours(OPTION_COM_PORT), OptionState::On);
  EXPECT_EQ(codec.Ours(OPTION_BINARY), OptionState::On);
  EXPECT_EQ(codec.Theirs(OPTION_BINARY), OptionState::On);
  codec.Receive(answers.data(), answers.size(), data);
  EXPECT_EQ(codec.TakeOutgoing(), (Bytes{}));
  const Bytes off{IAC, DONT, 44};
  codec.Receive(off.data(), off.size(), data);
  EXPECT_EQ(codec.TakeOutgoing(), (Bytes{IAC, WONT, 44}));
  EXPECT_EQ(codec.Ours(OPTION_COM_PORT), OptionState::Refused);
}

TEST(TelnetCodec, ComPortCommandsEscapeTheirValues) {
  EXPECT_EQ(Codec::ComPortCommand(SET_BAUDRATE, BaudRateValue(0x00FF00FF)),
            (Bytes{IAC, SB, 44, 1, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, IAC, SE}));
  EXPECT_EQ(BaudRateOf({0x00, 0x01, 0xC2, 0x00}), 115200u);
  EXPECT_EQ(BaudRateOf({0x01, 0xC2, 0x00}), std::nullopt);
  Codec codec;
  std::deque<uint8_t> data;
  const Bytes reply = Codec::ComPortCommand(101, BaudRateValue(0x00FF00FF));
  for (uint8_t b : reply) codec.Receive(&b, 1, data);  // one byte at a time
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(codec.TakeReplies(), (std::vector<ComPortReply>{{101, {0x00, 0xFF, 0x00, 0xFF}}}));
}

}  // namespace
