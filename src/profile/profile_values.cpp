/*
 * Turns user texts for the modem's settings into the codes the modem takes, and turns a profile's
 * JSON text into a WriteValues holding the values it gives. ParseProfile parses the text with a
 * callback that tracks the key path. The Read helpers then pick each known key and pass its text
 * through the same converters that options use. Each conversion runs inside ForKey, so a refusal
 * gains the key's name. Every converter throws ValueError, and the profile-level MESSAGE_PREFIX is
 * added once. WriteValues keeps each value optional, so only given values are applied or
 * overridden.
 */
#include "profile/profile_values.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/text_convert.h"
#include "modem/modem_info.h"
#include "modem/modem_texts.h"
#include "profile/profile_texts.h"
#include "protocol/interface_codes.h"

namespace {

// The modem's refusal of a value, then what the value may be.
std::wstring RefusalText(const wchar_t* refusal, const wchar_t* valid) {
  return refusal + (profile_texts::VALID_FORM_SEPARATOR + std::wstring(valid));
}
ValueError Refusal(const wchar_t* refusal, const wchar_t* valid) { return ValueError(RefusalText(refusal, valid)); }

// Maps a decimal text to the code of the choice whose value equals it, e.g. "9600" to the code
// paired with 9600 in `choices`. A sign, an inner blank, more than nine digits or a value not in
// the table throws `error`. Leading zeros are accepted: "09600" reads as 9600.
int32_t CodeOfValue(std::span<const PortCodeChoice> choices, const std::string& text, const ValueError& error) {
  if (!IsShortDecimal(text)) throw error;
  const int value = std::stoi(text);
  for (const auto& choice : choices)
    if (choice.value == value) return choice.code;
  throw error;
}

}  // namespace

// Keeps the wide message for display and passes its UTF-8 form to runtime_error, so what() gives
// the same text as bytes.
ValueError::ValueError(const std::wstring& message) : std::runtime_error(ToUtf8(message)), m_message(message) {}

// profileSerial is not counted, so a WriteValues holding only an identity is empty; ParseProfile
// relies on this to refuse such a profile.
bool WriteValues::Empty() const { return !panId && !channelMask && !HasInterface(); }

bool WriteValues::HasInterface() const { return baudCode || parityCode || stopBitsCode || dataBitsCode || timeoutMs; }

// Walks pairs of member pointers so that each optional setting is copied only when `other` has it.
// profileSerial is not among the pairs, so it is never replaced.
void WriteValues::OverrideWith(const WriteValues& other) {
  for (auto [mine, theirs] : {std::pair{&panId, &other.panId},
                              {&channelMask, &other.channelMask},
                              {&baudCode, &other.baudCode},
                              {&parityCode, &other.parityCode},
                              {&stopBitsCode, &other.stopBitsCode},
                              {&dataBitsCode, &other.dataBitsCode},
                              {&timeoutMs, &other.timeoutMs}})
    if (*theirs) *mine = *theirs;
}

// Splits on commas and reads each item as one channel or a dash range, OR-ing in the bit of every
// channel covered; "1,3,5-8" sets channels 1, 3, 5, 6, 7 and 8. Refused forms: an empty item (",,"
// or a trailing comma), reversed ends such as "8-5", a channel outside 1..CHANNEL_COUNT, and a
// second dash ("1-2-3" leaves "2-3" as the last text). Duplicates and overlaps are accepted, since
// OR-ing a bit twice changes nothing.
int32_t ParseChannelList(const std::string& text) {
  const ValueError error = Refusal(modem_texts::INVALID_CHANNEL_LIST, profile_texts::CHANNELS_VALID);
  // Only the whole trimmed text "all" selects every channel; "all" inside a list fails as a
  // non-number.
  if (TrimBlanks(text) == "all") return static_cast<int32_t>(CHANNEL_MASK_ALL);
  int32_t mask = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string item =
        TrimBlanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const size_t dash = item.find('-');
    const std::string firstText = dash == std::string::npos ? item : TrimBlanks(item.substr(0, dash));
    // Without a dash both ends are the item itself, so a single channel k is read as the range
    // k-k.
    const std::string lastText = dash == std::string::npos ? item : TrimBlanks(item.substr(dash + 1));
    if (!IsShortDecimal(firstText) || !IsShortDecimal(lastText)) throw error;
    const int first = std::stoi(firstText);
    const int last = std::stoi(lastText);
    if (first < 1 || last > CHANNEL_COUNT || first > last) throw error;
    for (int channel = first; channel <= last; ++channel) mask |= static_cast<int32_t>(ChannelBit(channel));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return mask;
}

// Merges each run of consecutive entries into one item, and only runs of three or more become a
// range. For channels 1,2,3,5,6 the first pass has i=0, j=2 and gives "1-3"; 5 and 6 then come out
// alone, giving "1-3,5,6". No channels give an empty text.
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

// Accepts one to four hexadecimal digits after trimming and an optional "0x" or "0X", so the
// result is at most 0xFFFF; "0x1A2B" gives 6699. The prefix is dropped only when digits follow it,
// so "0x" alone keeps its 'x' and is refused.
int32_t ParsePanId(const std::string& text) {
  const ValueError error = Refusal(modem_texts::INVALID_PAN_ID, profile_texts::PAN_ID_VALID);
  std::string digits = TrimBlanks(text);
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
  if (digits.empty() || digits.size() > 4) throw error;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw error;
  return static_cast<int32_t>(std::stoul(digits, nullptr, 16));
}

int32_t BaudCodeOfRate(const std::string& rate) {
  return CodeOfValue(PORT_BAUD_CHOICES, TrimBlanks(rate),
                     Refusal(modem_texts::INVALID_PORT_BAUD, profile_texts::BAUD_VALID));
}

// Matching is exact and case-sensitive after trimming, so "None" or "ODD" is refused.
int32_t ParityCodeOfName(const std::string& name) {
  const std::string n = TrimBlanks(name);
  if (n == "none") return PORT_PARITY_NONE;
  if (n == "even") return PORT_PARITY_EVEN;
  if (n == "odd") return PORT_PARITY_ODD;
  throw Refusal(modem_texts::INVALID_PORT_PARITY, profile_texts::PARITY_VALID);
}

int32_t StopBitsCodeOf(const std::string& count) {
  return CodeOfValue(PORT_STOP_BITS_CHOICES, TrimBlanks(count),
                     Refusal(modem_texts::INVALID_PORT_STOP_BITS, profile_texts::STOP_BITS_VALID));
}

int32_t DataBitsCodeOf(const std::string& count) {
  return CodeOfValue(PORT_DATA_BITS_CHOICES, TrimBlanks(count),
                     Refusal(modem_texts::INVALID_PORT_DATA_BITS, profile_texts::DATA_BITS_VALID));
}

// The range check is IsPortTimeout's. The number itself is returned, not a table code.
int32_t TimeoutOf(const std::string& ms) {
  const std::string t = TrimBlanks(ms);
  if (!IsShortDecimal(t) || !IsPortTimeout(std::stoi(t)))
    throw Refusal(modem_texts::INVALID_PORT_TIMEOUT, profile_texts::TIMEOUT_VALID);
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

// The nine-digit limit keeps every accepted text within int's range (at most 999999999), so
// std::stoi on a checked text cannot overflow. Signs and blanks are refused.
bool IsShortDecimal(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Strips only spaces and tabs; CR, LF and other whitespace stay and make the value fail its check.
// A text of blanks alone gives an empty text.
std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

namespace {

using nlohmann::json;

std::wstring Refused(const std::wstring& why) { return profile_texts::MESSAGE_PREFIX + why; }

// Gives the prefix, the key in double quotes, a colon and the reason, e.g. "\"uart.baud\": "
// followed by the converter's text.
std::wstring KeyMessage(const std::string& key, const std::wstring& why) {
  return Refused(L"\"" + FromUtf8(key) + L"\": " + why);
}

// The text of a profile value: a string as it is, an unsigned number in decimal; empty for a
// value of any other type, which every conversion refuses with its own text.
std::string ValueText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  return {};
}

// Where the parser stopped reading: "строка 3, столбец 7", counted from 1 in characters (a
// UTF-8 sequence is one). `byte` is the parser's count of the bytes read, the last one included.
std::wstring TextPosition(const std::string& text, size_t byte) {
  const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return profile_texts::NOT_JSON_LINE + std::to_wstring(line) + profile_texts::NOT_JSON_COLUMN +
         std::to_wstring(column);
}

// Runs a conversion of one value; a refusal names the key.
template <typename F>
auto ForKey(const std::string& key, F convert) {
  try {
    return convert();
  } catch (const ValueError& e) {
    // A message that already carries MESSAGE_PREFIX is a profile-level message and passes
    // unchanged. Only a bare converter refusal is wrapped with the key, so the prefix never
    // appears twice.
    if (e.Message().rfind(profile_texts::MESSAGE_PREFIX, 0) == 0) throw;
    throw ValueError(KeyMessage(key, e.Message()));
  }
}

// A key whose value is null counts as absent, so "panId": null leaves the setting untouched.
bool Given(const json& object, const char* key) { return object.contains(key) && !object[key].is_null(); }

// The profile's text as JSON; a text that is not JSON is refused with the line and column where
// it stops being JSON, a number out of range with the key being read.
json ParseProfileJson(const std::string& jsonText) {
  // nlohmann's parser takes a NUL byte for the end of the text: refuse it first, wherever it is.
  if (const size_t nul = jsonText.find('\0'); nul != std::string::npos) {
    throw ValueError(Refused(profile_texts::NUL_BYTE_AT + std::to_wstring(nul)));
  }
  // The key being read, for the message when its value cannot be taken.
  std::vector<std::string> path;
  // Joins the keys with dots, e.g. "uart.baud" for a value inside the uart object.
  auto keyPath = [&] {
    std::string text;
    for (const auto& part : path) text += (text.empty() ? "" : ".") + part;
    return text;
  };
  try {
    return json::parse(jsonText, [&](int depth, json::parse_event_t event, json& parsed) {
      // A key event first cuts the path to its parent's depth, then pushes the key. A sibling key
      // therefore replaces the previous one, and `path` holds the chain of keys leading to the
      // value being read. An object end drops the keys below the closed object.
      if (event == json::parse_event_t::key) {
        path.resize(depth > 0 ? static_cast<size_t>(depth - 1) : 0);
        path.push_back(parsed.is_string() ? parsed.get<std::string>() : std::string());
      } else if (event == json::parse_event_t::object_end) {
        path.resize(static_cast<size_t>(depth));
      }
      // Returning true keeps every parsed value in the result.
      return true;
    });
  } catch (const json::out_of_range&) {
    // out_of_range is caught before parse_error, and the last handler takes any other library
    // exception. The message names the key being read when the parser threw.
    throw ValueError(KeyMessage(keyPath(), profile_texts::NUMBER_OUT_OF_RANGE));
  } catch (const json::parse_error& e) {
    throw ValueError(Refused(TextPosition(jsonText, e.byte) + L": " + profile_texts::NOT_JSON));
  } catch (const json::exception&) {
    throw ValueError(Refused(profile_texts::NOT_JSON));
  }
}

void ReadPanId(const json& j, WriteValues& v) {
  if (!Given(j, "panId")) return;
  // Hexadecimal digits in a string, as backup writes them: a JSON number (1234 or 4660) would
  // be read with a base nobody can tell.
  if (j["panId"].is_number()) throw ValueError(KeyMessage("panId", profile_texts::PAN_ID_FORM));
  // A boolean, array or negative number gives an empty text, which ParsePanId refuses under the
  // key "panId".
  v.panId = ForKey("panId", [&] { return ParsePanId(ValueText(j["panId"])); });
}

void ReadChannels(const json& j, WriteValues& v) {
  // "channels" wins over "channelMask": when both are given, the mask is not read.
  if (Given(j, "channels")) {
    const json& channels = j["channels"];
    if (!channels.is_array() || channels.empty())
      throw ValueError(
          KeyMessage("channels", RefusalText(modem_texts::INVALID_CHANNEL_LIST, profile_texts::CHANNELS_VALID)));
    // Joins the array back into the option's comma form so that ParseChannelList does every check:
    // [1, "5-8"] becomes "1,5-8". An item that is neither a string nor an unsigned number adds an
    // empty item, which is refused.
    std::string list;
    for (const auto& channel : channels) {
      if (!list.empty()) list += ',';
      list += ValueText(channel);
    }
    v.channelMask = ForKey("channels", [&] { return ParseChannelList(list); });
  } else if (Given(j, "channelMask")) {
    const json& mask = j["channelMask"];
    // Any unsigned value that fits in 32 bits is taken, and its bit pattern is kept unchanged in
    // the int32_t.
    if (!mask.is_number_unsigned() || mask.get<uint64_t>() > 0xFFFFFFFFull)
      throw ValueError(KeyMessage("channelMask", modem_texts::INVALID_CHANNEL_LIST));
    v.channelMask = static_cast<int32_t>(mask.get<uint64_t>());
  }
}

void ReadUart(const json& j, WriteValues& v) {
  if (!Given(j, "uart")) return;
  const json& u = j["uart"];
  if (!u.is_object()) throw ValueError(KeyMessage("uart", profile_texts::OBJECT_EXPECTED));
  // Each row pairs a key of the uart object with the WriteValues member it fills and the converter
  // of its text, so the five settings share one loop.
  struct Setting {
    const char* key;
    std::optional<int32_t> WriteValues::*member;
    int32_t (*convert)(const std::string&);
  };
  const Setting settings[] = {
      {"baud", &WriteValues::baudCode, BaudCodeOfRate},
      {"parity", &WriteValues::parityCode, ParityCodeOfName},
      {"stopBits", &WriteValues::stopBitsCode, StopBitsCodeOf},
      {"dataBits", &WriteValues::dataBitsCode, DataBitsCodeOf},
      {"timeoutMs", &WriteValues::timeoutMs, TimeoutOf},
  };
  for (const auto& s : settings) {
    if (!Given(u, s.key)) continue;
    const std::string key = std::string("uart.") + s.key;
    // Keys not in the table are ignored. A refusal names the key with its object, as "uart.baud".
    v.*s.member = ForKey(key, [&] { return s.convert(ValueText(u[s.key])); });
  }
}

void ReadIdentity(const json& j, WriteValues& v) {
  if (!Given(j, "identity")) return;
  const json& identity = j["identity"];
  if (!identity.is_object()) throw ValueError(KeyMessage("identity", profile_texts::OBJECT_EXPECTED));
  if (Given(identity, "serialNumber")) {
    const json& serial = identity["serialNumber"];
    // A serial number that is not a string is refused rather than skipped.
    if (!serial.is_string()) throw ValueError(KeyMessage("identity.serialNumber", profile_texts::STRING_EXPECTED));
    v.profileSerial = FromUtf8(serial.get<std::string>());
  }
}

}  // namespace

// Values are read in the order PAN ID, channels, uart, and the first refusal stops the parse. The
// emptiness check comes before the identity is read, so a profile giving only an identity, or only
// nulls, is refused as giving no values.
WriteValues ParseProfile(const std::string& jsonText) {
  const json j = ParseProfileJson(jsonText);
  if (!j.is_object()) throw ValueError(Refused(profile_texts::NOT_AN_OBJECT));
  WriteValues v;
  ReadPanId(j, v);
  ReadChannels(j, v);
  ReadUart(j, v);
  if (v.Empty()) throw ValueError(Refused(profile_texts::NO_VALUES));
  ReadIdentity(j, v);
  return v;
}
