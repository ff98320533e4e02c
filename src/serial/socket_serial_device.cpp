#include "serial/socket_serial_device.h"

#include <array>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "core/deadline.h"
#include "serial/port_address.h"
#include "serial/serial_texts.h"
#include "serial/telnet_codec.h"

namespace {

constexpr int64_t READ_TIMEOUT_MS = 300;
constexpr int64_t WRITE_TIMEOUT_CONSTANT_MS = 100;
constexpr int64_t WRITE_TIMEOUT_PER_BYTE_MS = 10;

// The four line-setting commands, in the order they are sent.
constexpr std::array<uint8_t, 4> SETTING_COMMANDS = {telnet::SET_BAUDRATE, telnet::SET_DATASIZE, telnet::SET_PARITY,
                                                     telnet::SET_STOPSIZE};

// The value of each line-setting command, in SETTING_COMMANDS order.
using SettingValues = std::array<std::vector<uint8_t>, 4>;

// The line settings as COM-PORT-OPTION values; nothing for settings the option cannot carry
// (9 data bits).
std::optional<SettingValues> ComPortValues(const LineSettings& s) {
  if (s.baudRate == 0 || s.byteSize < 5 || s.byteSize > 8) return std::nullopt;
  uint8_t parity = 0;
  switch (s.parity) {
    case Parity::NONE: parity = telnet::PARITY_NONE; break;
    case Parity::ODD: parity = telnet::PARITY_ODD; break;
    case Parity::EVEN: parity = telnet::PARITY_EVEN; break;
  }
  if (parity == 0) return std::nullopt;
  uint8_t stop = 0;
  switch (s.stopBits) {
    case StopBits::ONE: stop = telnet::STOPSIZE_ONE; break;
    case StopBits::TWO: stop = telnet::STOPSIZE_TWO; break;
  }
  if (stop == 0) return std::nullopt;
  return SettingValues{telnet::BaudRateValue(s.baudRate), {s.byteSize}, {parity}, {stop}};
}

// The request for a setting's current value: the command with a value of 0.
SettingValues CurrentValueRequests() { return SettingValues{std::vector<uint8_t>(4, 0), {0}, {0}, {0}}; }

class SocketSerialDevice final : public SerialDevice {
 public:
  SocketSerialDevice(StreamConnector connect, Clock& clock) : m_connect(std::move(connect)), m_clock(clock) {}
  ~SocketSerialDevice() override { Close(); }
  SocketSerialDevice(const SocketSerialDevice&) = delete;
  SocketSerialDevice& operator=(const SocketSerialDevice&) = delete;

  bool Open(const std::string& path, const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return m_stream != nullptr; }
  uint32_t ClearErrors() override { return 0; }  // the server keeps the line's errors to itself
  int ReadByte(uint8_t* byte) override;
  size_t Write(const uint8_t* data, size_t length) override;
  bool Gone() override;
  std::string LastOpenError() const override { return m_failure.reason; }
  SerialErrorKind LastOpenErrorKind() const override { return m_failure.kind; }

 private:
  bool FailOpen(SerialOpenFailure failure);
  // Negotiates the COM-PORT-OPTION, asks for the remote settings, sets ours and purges.
  bool SetUpRemoteLine(const SettingValues& wanted);
  // Sends the settings and waits for the server to answer every one; the answers by command.
  std::optional<std::vector<telnet::ComPortReply>> Exchange(const std::vector<uint8_t>& commands,
                                                            const std::vector<uint8_t>& expected, int64_t timeoutMs);
  // One receive within the deadline, fed through the codec; false once the connection is gone.
  bool Pump(const Deadline& deadline);
  // Sends bytes within the write bound of their count; false when not all went.
  bool SendAll(const std::vector<uint8_t>& wire);
  void SendNegotiationAnswers();

  StreamConnector m_connect;
  Clock& m_clock;
  std::unique_ptr<ByteStream> m_stream;
  bool m_telnet = false;
  telnet::Codec m_codec;
  std::deque<uint8_t> m_data;  // received data bytes not yet read
  std::vector<telnet::ComPortReply> m_replies;
  std::optional<SettingValues> m_saved;  // the remote port's settings found at open
  bool m_gone = false;
  SerialOpenFailure m_failure;
};

bool SocketSerialDevice::Open(const std::string& path, const LineSettings& settings) {
  if (IsOpen()) {
    m_failure = {SerialErrorKind::Busy, SERIAL_TEXT_ALREADY_OPEN};
    return false;
  }
  m_failure = {};
  const RemotePortParse parse = ParseRemotePortName(path);
  if (!parse.address) {
    m_failure = {SerialErrorKind::BadName, parse.error};
    return false;
  }
  const bool telnet = parse.address->scheme == RemoteScheme::Rfc2217;
  std::optional<SettingValues> wanted;
  if (telnet) {
    wanted = ComPortValues(settings);
    if (!wanted) {
      m_failure = {SerialErrorKind::NotSupported, SERIAL_TEXT_BAD_SETTINGS};
      return false;
    }
  }
  StreamConnection connection = m_connect(parse.address->host, parse.address->port, REMOTE_CONNECT_TIMEOUT_MS);
  if (!connection.stream) {
    m_failure = std::move(connection.failure);
    return false;
  }
  m_stream = std::move(connection.stream);
  m_telnet = telnet;
  m_codec = telnet::Codec();
  m_data.clear();
  m_replies.clear();
  m_saved.reset();
  m_gone = false;
  if (!m_telnet) return true;  // a raw stream: the line and its buffers are the server's
  return SetUpRemoteLine(*wanted);
}

bool SocketSerialDevice::FailOpen(SerialOpenFailure failure) {
  m_failure = std::move(failure);
  m_stream.reset();
  m_data.clear();
  m_saved.reset();
  m_gone = false;
  return false;
}

bool SocketSerialDevice::SetUpRemoteLine(const SettingValues& wanted) {
  m_codec.Begin(true);
  if (!SendAll(m_codec.TakeOutgoing())) return FailOpen({SerialErrorKind::Unreachable, REMOTE_TEXT_CLOSED_AT_OPEN});
  const Deadline negotiation(m_clock, REMOTE_ANSWER_TIMEOUT_MS);
  while (m_codec.Ours(telnet::OPTION_COM_PORT) == telnet::OptionState::AskedOn) {
    if (negotiation.Expired()) return FailOpen({SerialErrorKind::NoLineControl, REMOTE_TEXT_COM_PORT_SILENT});
    if (!Pump(negotiation)) return FailOpen({SerialErrorKind::Unreachable, REMOTE_TEXT_CLOSED_AT_OPEN});
  }
  if (m_codec.Ours(telnet::OPTION_COM_PORT) != telnet::OptionState::On)
    return FailOpen({SerialErrorKind::NoLineControl, REMOTE_TEXT_COM_PORT_REFUSED});

  // The current values first (a value of 0 asks for them), answered before anything is set:
  // ser2net answers a query that a set of the same kind follows in one write with the value
  // being set, and then the values put back at close would be ours, not the port's. Then ours
  // and the purge.
  std::vector<uint8_t> wire;
  std::vector<uint8_t> expected;
  const auto addCommands = [&wire, &expected](const SettingValues& values) {
    for (size_t i = 0; i < SETTING_COMMANDS.size(); ++i) {
      const auto command = telnet::Codec::ComPortCommand(SETTING_COMMANDS[i], values[i]);
      wire.insert(wire.end(), command.begin(), command.end());
      expected.push_back(static_cast<uint8_t>(SETTING_COMMANDS[i] + telnet::SERVER_REPLY_OFFSET));
    }
  };
  addCommands(CurrentValueRequests());
  const auto found = Exchange(wire, expected, REMOTE_ANSWER_TIMEOUT_MS);
  if (!found) {
    if (m_gone) return FailOpen({SerialErrorKind::Unreachable, REMOTE_TEXT_CLOSED_AT_OPEN});
    return FailOpen({SerialErrorKind::NoLineControl, REMOTE_TEXT_SETTINGS_UNCONFIRMED});
  }
  SettingValues saved;
  for (size_t i = 0; i < SETTING_COMMANDS.size(); ++i) saved[i] = (*found)[i].value;
  m_saved = saved;

  wire.clear();
  expected.clear();
  addCommands(wanted);
  const auto purge = telnet::Codec::ComPortCommand(telnet::PURGE_DATA, {telnet::PURGE_BOTH});
  wire.insert(wire.end(), purge.begin(), purge.end());
  expected.push_back(telnet::PURGE_DATA + telnet::SERVER_REPLY_OFFSET);
  const auto replies = Exchange(wire, expected, REMOTE_ANSWER_TIMEOUT_MS);
  if (!replies) {
    if (m_gone) return FailOpen({SerialErrorKind::Unreachable, REMOTE_TEXT_CLOSED_AT_OPEN});
    return FailOpen({SerialErrorKind::NoLineControl, REMOTE_TEXT_SETTINGS_UNCONFIRMED});
  }
  SettingValues taken;
  for (size_t i = 0; i < SETTING_COMMANDS.size(); ++i) taken[i] = (*replies)[i].value;
  if (taken != wanted) {
    // The server set something else (a rate its port does not know): put its own back.
    Close();
    m_failure = {SerialErrorKind::NotSupported, REMOTE_TEXT_SETTINGS_REFUSED};
    return false;
  }
  m_data.clear();  // nothing received before the purge is seen
  return true;
}

std::optional<std::vector<telnet::ComPortReply>> SocketSerialDevice::Exchange(const std::vector<uint8_t>& commands,
                                                                              const std::vector<uint8_t>& expected,
                                                                              int64_t timeoutMs) {
  m_replies.clear();
  if (!SendAll(commands)) return std::nullopt;
  const Deadline deadline(m_clock, timeoutMs);
  // Each answer goes to the first command of its kind still unanswered: a server answers the
  // commands of one kind in order, but not always the kinds in order (ser2net answers a purge
  // at once and the settings once they are applied). Other answers (line and modem state
  // notices) are passed over.
  std::vector<std::optional<telnet::ComPortReply>> answers(expected.size());
  size_t missing = expected.size();
  for (;;) {
    for (auto& reply : m_replies) {
      for (size_t i = 0; i < expected.size(); ++i) {
        if (answers[i] || expected[i] != reply.command) continue;
        answers[i] = std::move(reply);
        --missing;
        break;
      }
    }
    m_replies.clear();
    if (missing == 0) break;
    if (deadline.Expired() || !Pump(deadline)) return std::nullopt;
  }
  std::vector<telnet::ComPortReply> ordered;
  for (auto& a : answers) ordered.push_back(std::move(*a));
  return ordered;
}

bool SocketSerialDevice::Pump(const Deadline& deadline) {
  std::array<uint8_t, 512> buffer{};
  const int n = m_stream->Receive(buffer.data(), buffer.size(), deadline.RemainingMs());
  if (n < 0) {
    m_gone = true;
    return false;
  }
  if (n == 0) return true;
  if (!m_telnet) {
    m_data.insert(m_data.end(), buffer.begin(), buffer.begin() + n);
    return true;
  }
  m_codec.Receive(buffer.data(), static_cast<size_t>(n), m_data);
  for (auto& reply : m_codec.TakeReplies()) m_replies.push_back(std::move(reply));
  SendNegotiationAnswers();
  return true;
}

void SocketSerialDevice::SendNegotiationAnswers() {
  const std::vector<uint8_t> answers = m_codec.TakeOutgoing();
  if (!answers.empty()) (void)SendAll(answers);
}

bool SocketSerialDevice::SendAll(const std::vector<uint8_t>& wire) {
  if (wire.empty()) return true;
  const int64_t bound = WRITE_TIMEOUT_CONSTANT_MS + WRITE_TIMEOUT_PER_BYTE_MS * static_cast<int64_t>(wire.size());
  const size_t sent = m_stream->Send(wire.data(), wire.size(), bound);
  if (sent == wire.size()) return true;
  if (m_stream->Closed()) m_gone = true;
  return false;
}

void SocketSerialDevice::Close() {
  if (!IsOpen()) return;
  if (m_telnet && m_saved && !m_gone) {
    // The remote port gets back the settings it had; its confirmations are awaited briefly so
    // that the server has applied them before the connection ends.
    std::vector<uint8_t> wire;
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < SETTING_COMMANDS.size(); ++i) {
      const auto command = telnet::Codec::ComPortCommand(SETTING_COMMANDS[i], (*m_saved)[i]);
      wire.insert(wire.end(), command.begin(), command.end());
      expected.push_back(static_cast<uint8_t>(SETTING_COMMANDS[i] + telnet::SERVER_REPLY_OFFSET));
    }
    (void)Exchange(wire, expected, REMOTE_RESTORE_TIMEOUT_MS);
  }
  m_stream.reset();
  m_data.clear();
  m_replies.clear();
  m_saved.reset();
  m_gone = false;
}

int SocketSerialDevice::ReadByte(uint8_t* byte) {
  if (!IsOpen()) return 0;
  const Deadline deadline(m_clock, READ_TIMEOUT_MS);
  for (;;) {
    if (!m_data.empty()) {
      *byte = m_data.front();
      m_data.pop_front();
      return 1;
    }
    if (m_gone) {
      // A connection that has gone answers every read at once: a caller that reads on
      // regardless still gets the read bound, instead of spinning.
      deadline.WaitOut();
      return 0;
    }
    if (deadline.Expired()) return 0;
    if (!Pump(deadline)) return 0;  // closed or reset just now
    m_replies.clear();              // notices of the server's line and modem state
  }
}

size_t SocketSerialDevice::Write(const uint8_t* data, size_t length) {
  if (!IsOpen() || m_gone || length == 0) return 0;
  const Deadline deadline(m_clock,
                          WRITE_TIMEOUT_CONSTANT_MS + WRITE_TIMEOUT_PER_BYTE_MS * static_cast<int64_t>(length));
  // Negotiation answers still queued go first.
  std::vector<uint8_t> wire = m_telnet ? m_codec.TakeOutgoing() : std::vector<uint8_t>();
  const size_t prefix = wire.size();
  if (m_telnet)
    telnet::Codec::EscapeData(data, length, wire);
  else
    wire.insert(wire.end(), data, data + length);
  const size_t sent = m_stream->Send(wire.data(), wire.size(), deadline.RemainingMs());
  if (sent == wire.size()) return length;
  if (m_stream->Closed()) m_gone = true;
  // The data bytes that went whole (a doubled 0xFF counts when both of its bytes went).
  size_t position = prefix;
  size_t done = 0;
  while (done < length) {
    const size_t width = (m_telnet && data[done] == telnet::IAC) ? 2 : 1;
    if (position + width > sent) break;
    position += width;
    ++done;
  }
  return done;
}

bool SocketSerialDevice::Gone() {
  if (!IsOpen()) return false;
  if (!m_gone && m_data.empty() && m_stream->Closed()) m_gone = true;
  return m_gone;
}

}  // namespace

std::unique_ptr<SerialDevice> MakeSocketSerialDevice(StreamConnector connect, Clock& clock) {
  return std::make_unique<SocketSerialDevice>(std::move(connect), clock);
}
