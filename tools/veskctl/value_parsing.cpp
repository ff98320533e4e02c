#include "value_parsing.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/text_convert.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "modem/port_codes.h"

namespace {

bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int32_t CodeOfValue(std::span<const PortCodeChoice> choices, const std::string& text, const wchar_t* error) {
  if (!AllDigits(text)) throw ValueError(error);
  const int value = std::stoi(text);
  for (const auto& choice : choices)
    if (choice.value == value) return choice.code;
  throw ValueError(error);
}

}  // namespace

ValueError::ValueError(const std::wstring& message) : std::runtime_error(ToUtf8(message)), m_message(message) {}

bool WriteValues::Empty() const { return !panId && !channelMask && !HasInterface(); }

bool WriteValues::HasInterface() const { return baudCode || parityCode || stopBitsCode || dataBitsCode || timeoutMs; }

void WriteValues::OverrideWith(const WriteValues& other) {
  for (auto [mine, theirs] : {std::pair{&panId, &other.panId}, {&channelMask, &other.channelMask},
                              {&baudCode, &other.baudCode}, {&parityCode, &other.parityCode},
                              {&stopBitsCode, &other.stopBitsCode}, {&dataBitsCode, &other.dataBitsCode},
                              {&timeoutMs, &other.timeoutMs}})
    if (*theirs) *mine = *theirs;
}

int32_t ParseChannelList(const std::string& text) {
  const std::wstring error = modem_texts::INVALID_CHANNEL_LIST;
  if (Trim(text) == "all") return static_cast<int32_t>(CHANNEL_MASK_ALL);
  int32_t mask = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string item = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const size_t dash = item.find('-');
    const std::string firstText = dash == std::string::npos ? item : Trim(item.substr(0, dash));
    const std::string lastText = dash == std::string::npos ? item : Trim(item.substr(dash + 1));
    if (!AllDigits(firstText) || !AllDigits(lastText)) throw ValueError(error);
    const int first = std::stoi(firstText);
    const int last = std::stoi(lastText);
    if (first < 1 || last > CHANNEL_COUNT || first > last) throw ValueError(error);
    for (int channel = first; channel <= last; ++channel) mask |= static_cast<int32_t>(ChannelBit(channel));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return mask;
}

std::string ChannelListText(uint32_t mask) {
  const auto channels = ChannelsOfMask(mask);
  std::string text;
  for (size_t i = 0; i < channels.size();) {
    size_t j = i;
    while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
    if (!text.empty()) text += ",";
    if (j - i >= 2) {
      text += std::to_string(channels[i]) + "-" + std::to_string(channels[j]);
      i = j + 1;
    } else {
      text += std::to_string(channels[i]);
      ++i;
    }
  }
  return text;
}

int32_t ParsePanId(const std::string& text) {
  std::string digits = Trim(text);
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
  if (digits.empty() || digits.size() > 4) throw ValueError(modem_texts::INVALID_PAN_ID);
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw ValueError(modem_texts::INVALID_PAN_ID);
  return static_cast<int32_t>(std::stoul(digits, nullptr, 16));
}

int32_t BaudCodeOfRate(const std::string& rate) {
  return CodeOfValue(PORT_BAUD_CHOICES, Trim(rate), modem_texts::INVALID_PORT_BAUD);
}

int32_t ParityCodeOfName(const std::string& name) {
  const std::string n = Trim(name);
  if (n == "none") return PORT_PARITY_NONE;
  if (n == "even") return PORT_PARITY_EVEN;
  if (n == "odd") return PORT_PARITY_ODD;
  throw ValueError(modem_texts::INVALID_PORT_PARITY);
}

int32_t StopBitsCodeOf(const std::string& count) {
  return CodeOfValue(PORT_STOP_BITS_CHOICES, Trim(count), modem_texts::INVALID_PORT_STOP_BITS);
}

int32_t DataBitsCodeOf(const std::string& count) {
  return CodeOfValue(PORT_DATA_BITS_CHOICES, Trim(count), modem_texts::INVALID_PORT_DATA_BITS);
}

int32_t TimeoutOf(const std::string& ms) {
  const std::string t = Trim(ms);
  if (!AllDigits(t) || !IsPortTimeout(std::stoi(t))) throw ValueError(modem_texts::INVALID_PORT_TIMEOUT);
  return std::stoi(t);
}

std::optional<const char*> ParityNameOfCode(int32_t code) {
  switch (code) {
    case PORT_PARITY_NONE: return "none";
    case PORT_PARITY_EVEN: return "even";
    case PORT_PARITY_ODD: return "odd";
    default: return std::nullopt;
  }
}

LineSettings PcLineSettings(const std::string& baud, const std::string& parity, const std::string& dataBits,
                            const std::string& stopBits, const std::string& baudOrigin) {
  LineSettings line;
  // The PC offers the same rates as the modem's interface.
  line.baudRate = 0;
  for (const auto& choice : PORT_BAUD_CHOICES)
    if (AllDigits(baud) && choice.value == std::stoi(baud)) line.baudRate = static_cast<uint32_t>(choice.value);
  if (line.baudRate == 0) {
    throw ValueError(FromUtf8(baudOrigin) + L": 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200");
  }
  if (parity == "none") line.parity = PARITY_NONE;
  else if (parity == "even") line.parity = PARITY_EVEN;
  else if (parity == "odd") line.parity = PARITY_ODD;
  else throw ValueError(L"--parity: none, even или odd");
  if (dataBits != "8" && dataBits != "9") throw ValueError(L"--data-bits: 8 или 9");
  line.byteSize = static_cast<uint8_t>(std::stoi(dataBits));
  if (stopBits == "1") line.stopBits = STOPBITS_ONE;
  else if (stopBits == "2") line.stopBits = STOPBITS_TWO;
  else throw ValueError(L"--stop-bits: 1 или 2");
  return line;
}

namespace {

using nlohmann::json;

std::wstring KeyMessage(const std::string& key, const std::wstring& why) {
  return L"--profile: \"" + FromUtf8(key) + L"\": " + why;
}

// The text of a profile value: a string as it is, an unsigned number in decimal.
std::string ValueText(const json& value, const std::string& key, const wchar_t* error) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  throw ValueError(KeyMessage(key, error));
}

// Runs a conversion of one value; a refusal names the key.
template <typename F>
auto ForKey(const std::string& key, F convert) {
  try {
    return convert();
  } catch (const ValueError& e) {
    if (e.Message().rfind(L"--profile:", 0) == 0) throw;
    throw ValueError(KeyMessage(key, e.Message()));
  }
}

bool Given(const json& object, const char* key) { return object.contains(key) && !object[key].is_null(); }

}  // namespace

WriteValues ParseProfile(const std::string& jsonText) {
  // nlohmann's parser takes a NUL byte for the end of the text: refuse it first, wherever it is.
  if (const size_t nul = jsonText.find('\0'); nul != std::string::npos) {
    throw ValueError(L"--profile: нулевой байт в позиции " + std::to_wstring(nul));
  }
  // The key being read, for the message when its value cannot be taken.
  std::vector<std::string> path;
  auto keyPath = [&] {
    std::string text;
    for (const auto& part : path) text += (text.empty() ? "" : ".") + part;
    return text;
  };
  json j;
  try {
    j = json::parse(jsonText, [&](int depth, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::key) {
        path.resize(depth > 0 ? static_cast<size_t>(depth - 1) : 0);
        path.push_back(parsed.is_string() ? parsed.get<std::string>() : std::string());
      } else if (event == json::parse_event_t::object_end) {
        path.resize(static_cast<size_t>(depth));
      }
      return true;
    });
  } catch (const json::out_of_range&) {
    throw ValueError(KeyMessage(keyPath(), L"число вне допустимого диапазона"));
  } catch (const json::exception& e) {
    const std::string where = keyPath().empty() ? std::string() : " после \"" + keyPath() + "\"";
    throw ValueError(L"--profile: это не JSON" + FromUtf8(where) + L" (" + FromUtf8(e.what()) + L")");
  }
  if (!j.is_object()) throw ValueError(L"--profile: ожидается объект JSON, как его печатает read --json");
  WriteValues v;
  if (Given(j, "panId")) {
    v.panId = ForKey("panId", [&] { return ParsePanId(ValueText(j["panId"], "panId", modem_texts::INVALID_PAN_ID)); });
  }
  if (Given(j, "channels")) {
    const json& channels = j["channels"];
    if (!channels.is_array() || channels.empty()) throw ValueError(KeyMessage("channels", modem_texts::INVALID_CHANNEL_LIST));
    std::string list;
    for (const auto& channel : channels)
      list += (list.empty() ? "" : ",") + ValueText(channel, "channels", modem_texts::INVALID_CHANNEL_LIST);
    v.channelMask = ForKey("channels", [&] { return ParseChannelList(list); });
  } else if (Given(j, "channelMask")) {
    const json& mask = j["channelMask"];
    if (!mask.is_number_unsigned() || mask.get<uint64_t>() > 0xFFFFFFFFull)
      throw ValueError(KeyMessage("channelMask", modem_texts::INVALID_CHANNEL_LIST));
    v.channelMask = static_cast<int32_t>(mask.get<uint64_t>());
  }
  if (Given(j, "uart")) {
    const json& u = j["uart"];
    if (!u.is_object()) throw ValueError(KeyMessage("uart", L"ожидается объект"));
    struct Setting {
      const char* key;
      std::optional<int32_t> WriteValues::*member;
      int32_t (*convert)(const std::string&);
      const wchar_t* error;
    };
    const Setting settings[] = {
        {"baud", &WriteValues::baudCode, BaudCodeOfRate, modem_texts::INVALID_PORT_BAUD},
        {"parity", &WriteValues::parityCode, ParityCodeOfName, modem_texts::INVALID_PORT_PARITY},
        {"stopBits", &WriteValues::stopBitsCode, StopBitsCodeOf, modem_texts::INVALID_PORT_STOP_BITS},
        {"dataBits", &WriteValues::dataBitsCode, DataBitsCodeOf, modem_texts::INVALID_PORT_DATA_BITS},
        {"timeoutMs", &WriteValues::timeoutMs, TimeoutOf, modem_texts::INVALID_PORT_TIMEOUT},
    };
    for (const auto& s : settings) {
      if (!Given(u, s.key)) continue;
      const std::string key = std::string("uart.") + s.key;
      v.*s.member = ForKey(key, [&] { return s.convert(ValueText(u[s.key], key, s.error)); });
    }
  }
  if (v.Empty()) throw ValueError(L"--profile: нет ни PAN ID, ни каналов, ни настроек интерфейса");
  if (Given(j, "identity")) {
    const json& identity = j["identity"];
    if (!identity.is_object()) throw ValueError(KeyMessage("identity", L"ожидается объект"));
    if (Given(identity, "serialNumber")) {
      const json& serial = identity["serialNumber"];
      if (!serial.is_string()) throw ValueError(KeyMessage("identity.serialNumber", L"ожидается строка"));
      v.profileSerial = FromUtf8(serial.get<std::string>());
    }
  }
  return v;
}

int ParseMonitorCount(const std::string& text) {
  const std::string t = Trim(text);
  const std::wstring error = L"--count: целое число от 1 до " + std::to_wstring(MAX_MONITOR_COUNT);
  if (!AllDigits(t)) throw ValueError(error);
  const long long count = std::stoll(t);
  if (count < 1 || count > MAX_MONITOR_COUNT) throw ValueError(error);
  return static_cast<int>(count);
}

double ParseMonitorSeconds(const std::string& text) {
  const std::string t = Trim(text);
  const std::wstring error = L"--seconds: число секунд больше 0 и не больше " +
                             std::to_wstring(static_cast<long long>(MAX_MONITOR_SECONDS)) + L" (366 дней)";
  // Plain decimals only: digits with at most one point, no sign, no exponent, no nan / inf.
  if (t.empty() || t.size() > 32 || t.find_first_not_of("0123456789.") != std::string::npos ||
      t.find('.') != t.rfind('.') || t == ".") {
    throw ValueError(error);
  }
  const double seconds = std::strtod(t.c_str(), nullptr);
  if (!(seconds > 0) || seconds > MAX_MONITOR_SECONDS) throw ValueError(error);
  return seconds;
}

bool IsValidSerialNumber(const std::wstring& serial) {
  if (serial.size() != 9) return false;
  for (wchar_t c : serial)
    if (static_cast<uint32_t>(c) > 0xFF) return false;
  return true;
}
