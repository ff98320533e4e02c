#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Telnet as a serial device server speaks it for one port (RFC 854 with the COM-PORT-OPTION of
// RFC 2217): the data stream with every 0xFF doubled, option negotiation and the suboptions
// that carry the line settings. Pure code: bytes in, bytes out; the socket is elsewhere.
namespace telnet {

inline constexpr uint8_t IAC = 255;
inline constexpr uint8_t DONT = 254;
inline constexpr uint8_t DO = 253;
inline constexpr uint8_t WONT = 252;
inline constexpr uint8_t WILL = 251;
inline constexpr uint8_t SB = 250;
inline constexpr uint8_t SE = 240;

inline constexpr uint8_t OPTION_BINARY = 0;
inline constexpr uint8_t OPTION_SUPPRESS_GO_AHEAD = 3;
inline constexpr uint8_t OPTION_COM_PORT = 44;

// COM-PORT-OPTION commands of the client; the server answers each with the command + 100.
inline constexpr uint8_t SET_BAUDRATE = 1;
inline constexpr uint8_t SET_DATASIZE = 2;
inline constexpr uint8_t SET_PARITY = 3;
inline constexpr uint8_t SET_STOPSIZE = 4;
inline constexpr uint8_t PURGE_DATA = 12;
inline constexpr uint8_t SERVER_REPLY_OFFSET = 100;
// SET-PARITY values, SET-STOPSIZE values, PURGE-DATA's "both directions".
inline constexpr uint8_t PARITY_NONE = 1;
inline constexpr uint8_t PARITY_ODD = 2;
inline constexpr uint8_t PARITY_EVEN = 3;
inline constexpr uint8_t STOPSIZE_ONE = 1;
inline constexpr uint8_t STOPSIZE_TWO = 2;
inline constexpr uint8_t PURGE_BOTH = 3;

// Where the negotiation of one option stands, for one side.
enum class OptionState : uint8_t { Off, AskedOn, On, Refused };

// A COM-PORT-OPTION answer of the server: its command (client command + 100) and value.
struct ComPortReply {
  uint8_t command = 0;
  std::vector<uint8_t> value;

  bool operator==(const ComPortReply&) const = default;
};

class Codec {
 public:
  // The client's opening requests: binary transmission both ways and, when `comPort`, the
  // COM-PORT-OPTION (WILL 44). Queued as outgoing bytes.
  void Begin(bool comPort);

  // Data to send, with every 0xFF doubled.
  static void EscapeData(const uint8_t* data, size_t length, std::vector<uint8_t>& wire);
  // A COM-PORT-OPTION command: IAC SB 44 <command> <value, 0xFF doubled> IAC SE.
  static std::vector<uint8_t> ComPortCommand(uint8_t command, const std::vector<uint8_t>& value);

  // Takes received bytes (any split, an IAC pair or a suboption across two calls included):
  // the data bytes are appended to `data`; answers to the server's requests are queued as
  // outgoing bytes; COM-PORT-OPTION answers are kept in arrival order.
  void Receive(const uint8_t* wire, size_t length, std::deque<uint8_t>& data);

  // Outgoing negotiation bytes queued since the last call.
  [[nodiscard]] std::vector<uint8_t> TakeOutgoing();
  // The COM-PORT-OPTION answers received since the last call.
  [[nodiscard]] std::vector<ComPortReply> TakeReplies();

  // What this client does (WILL) and what the server does (its WILL) for an option.
  [[nodiscard]] OptionState Ours(uint8_t option) const { return m_ours[option]; }
  [[nodiscard]] OptionState Theirs(uint8_t option) const { return m_theirs[option]; }

 private:
  enum class Step : uint8_t { Data, Command, Option, SubOption, SubData, SubCommand };
  void Negotiate(uint8_t verb, uint8_t option);
  void EndSubOption();
  void Queue(uint8_t verb, uint8_t option);

  Step m_step = Step::Data;
  uint8_t m_verb = 0;
  uint8_t m_subOption = 0;
  std::vector<uint8_t> m_subData;
  std::array<OptionState, 256> m_ours{};
  std::array<OptionState, 256> m_theirs{};
  std::vector<uint8_t> m_outgoing;
  std::vector<ComPortReply> m_replies;
};

// The four-byte big-endian value of SET-BAUDRATE, and back.
[[nodiscard]] std::vector<uint8_t> BaudRateValue(uint32_t rate);
[[nodiscard]] std::optional<uint32_t> BaudRateOf(const std::vector<uint8_t>& value);

}  // namespace telnet
