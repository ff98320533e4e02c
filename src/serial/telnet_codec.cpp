#include "serial/telnet_codec.h"

namespace telnet {

namespace {

// Suboptions longer than this are cut (COM-PORT-OPTION answers are at most a few bytes).
constexpr size_t MAX_SUBOPTION_BYTES = 64;

// Options this client takes when the server asks, and asks for itself.
bool WeMayDo(uint8_t option) {
  return option == OPTION_BINARY || option == OPTION_SUPPRESS_GO_AHEAD || option == OPTION_COM_PORT;
}
// Options the server may do. Echo is refused: the modem's bytes must come back as they are.
bool TheyMayDo(uint8_t option) { return option == OPTION_BINARY || option == OPTION_SUPPRESS_GO_AHEAD; }

}  // namespace

void Codec::Begin(bool comPort) {
  m_ours[OPTION_BINARY] = OptionState::AskedOn;
  Queue(WILL, OPTION_BINARY);
  m_theirs[OPTION_BINARY] = OptionState::AskedOn;
  Queue(DO, OPTION_BINARY);
  if (comPort) {
    m_ours[OPTION_COM_PORT] = OptionState::AskedOn;
    Queue(WILL, OPTION_COM_PORT);
  }
}

void Codec::EscapeData(const uint8_t* data, size_t length, std::vector<uint8_t>& wire) {
  wire.reserve(wire.size() + length);
  for (size_t i = 0; i < length; ++i) {
    wire.push_back(data[i]);
    if (data[i] == IAC) wire.push_back(IAC);
  }
}

std::vector<uint8_t> Codec::ComPortCommand(uint8_t command, const std::vector<uint8_t>& value) {
  std::vector<uint8_t> wire{IAC, SB, OPTION_COM_PORT, command};
  EscapeData(value.data(), value.size(), wire);
  wire.push_back(IAC);
  wire.push_back(SE);
  return wire;
}

void Codec::Receive(const uint8_t* wire, size_t length, std::deque<uint8_t>& data) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = wire[i];
    switch (m_step) {
      case Step::Data:
        if (b == IAC)
          m_step = Step::Command;
        else
          data.push_back(b);
        break;
      case Step::Command:
        if (b == IAC) {
          data.push_back(IAC);  // a doubled 0xFF is one data byte
          m_step = Step::Data;
        } else if (b >= WILL && b <= DONT) {
          m_verb = b;
          m_step = Step::Option;
        } else if (b == SB) {
          m_step = Step::SubOption;
        } else {
          m_step = Step::Data;  // NOP, go-ahead and the other one-byte commands mean nothing here
        }
        break;
      case Step::Option:
        Negotiate(m_verb, b);
        m_step = Step::Data;
        break;
      case Step::SubOption:
        m_subOption = b;
        m_subData.clear();
        m_step = Step::SubData;
        break;
      case Step::SubData:
        if (b == IAC)
          m_step = Step::SubCommand;
        else if (m_subData.size() < MAX_SUBOPTION_BYTES)
          m_subData.push_back(b);
        break;
      case Step::SubCommand:
        if (b == IAC) {
          if (m_subData.size() < MAX_SUBOPTION_BYTES) m_subData.push_back(IAC);
          m_step = Step::SubData;
        } else {
          // IAC SE ends the suboption; any other command after IAC ends it as well.
          EndSubOption();
          m_step = Step::Data;
        }
        break;
    }
  }
}

void Codec::EndSubOption() {
  if (m_subOption != OPTION_COM_PORT || m_subData.empty()) return;
  m_replies.push_back(ComPortReply{m_subData.front(), std::vector<uint8_t>(m_subData.begin() + 1, m_subData.end())});
}

// The server's request or answer for one option. Each side's state changes at most once per
// message and an answer goes out only on a change, so two ends cannot loop (RFC 1143).
void Codec::Negotiate(uint8_t verb, uint8_t option) {
  switch (verb) {
    case WILL: {
      OptionState& s = m_theirs[option];
      if (s == OptionState::On) break;
      if (s == OptionState::AskedOn) {
        s = OptionState::On;
      } else if (TheyMayDo(option)) {
        s = OptionState::On;
        Queue(DO, option);
      } else if (s != OptionState::Refused) {
        s = OptionState::Refused;
        Queue(DONT, option);
      }
      break;
    }
    case WONT: {
      OptionState& s = m_theirs[option];
      if (s == OptionState::On) Queue(DONT, option);
      s = OptionState::Refused;
      break;
    }
    case DO: {
      OptionState& s = m_ours[option];
      if (s == OptionState::On) break;
      if (s == OptionState::AskedOn) {
        s = OptionState::On;
      } else if (WeMayDo(option)) {
        s = OptionState::On;
        Queue(WILL, option);
      } else if (s != OptionState::Refused) {
        s = OptionState::Refused;
        Queue(WONT, option);
      }
      break;
    }
    case DONT: {
      OptionState& s = m_ours[option];
      if (s == OptionState::On) Queue(WONT, option);
      s = OptionState::Refused;
      break;
    }
    default: break;
  }
}

void Codec::Queue(uint8_t verb, uint8_t option) {
  m_outgoing.push_back(IAC);
  m_outgoing.push_back(verb);
  m_outgoing.push_back(option);
}

std::vector<uint8_t> Codec::TakeOutgoing() {
  std::vector<uint8_t> out;
  out.swap(m_outgoing);
  return out;
}

std::vector<ComPortReply> Codec::TakeReplies() {
  std::vector<ComPortReply> out;
  out.swap(m_replies);
  return out;
}

std::vector<uint8_t> BaudRateValue(uint32_t rate) {
  return {static_cast<uint8_t>(rate >> 24), static_cast<uint8_t>(rate >> 16), static_cast<uint8_t>(rate >> 8),
          static_cast<uint8_t>(rate)};
}

std::optional<uint32_t> BaudRateOf(const std::vector<uint8_t>& value) {
  if (value.size() != 4) return std::nullopt;
  return (uint32_t{value[0]} << 24) | (uint32_t{value[1]} << 16) | (uint32_t{value[2]} << 8) | uint32_t{value[3]};
}

}  // namespace telnet
