#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modem/channel_mask.h"
#include "profile/profile_texts.h"

// The modem values of a profile and of veskctl's options: user texts into the modem's codes,
// and the profile file's JSON into the values it gives. Each refusal throws ValueError carrying
// the text to show (the modem record's own validation message where there is one).
class ValueError : public std::runtime_error {
 public:
  explicit ValueError(const std::wstring& message);
  const std::wstring& Message() const { return m_message; }

 private:
  std::wstring m_message;
};

// Values a write applies, each only when given.
struct WriteValues {
  std::optional<int32_t> panId;
  std::optional<int32_t> channelMask;
  std::optional<int32_t> baudCode;
  std::optional<int32_t> parityCode;
  std::optional<int32_t> stopBitsCode;
  std::optional<int32_t> dataBitsCode;
  std::optional<int32_t> timeoutMs;
  // The serial number of the modem a profile was taken from (its identity); a write of such
  // a profile to another modem is refused unless asked for.
  std::optional<std::wstring> profileSerial;

  bool Empty() const;
  bool HasInterface() const;
  // Values of `other` that are given replace these.
  void OverrideWith(const WriteValues& other);
};

// Each refusal of these conversions is the modem's own text for the value, then what the value
// may be ("значение panId некорректно; PAN ID — четыре шестнадцатеричные цифры, ...").
// "1,3,5-8" or "all" -> channel mask (bit 10 + k for channel k, 1..16).
int32_t ParseChannelList(const std::string& text);
// "1,3,5-8" of a mask (ranges for runs of three or more channels).
std::string ChannelListText(uint32_t mask);
// Hexadecimal PAN ID, 1 to 4 digits, "0x" allowed: "1a2b".
int32_t ParsePanId(const std::string& text);

// The modem interface's codes of user values.
int32_t BaudCodeOfRate(const std::string& rate);    // "9600" -> 8
int32_t ParityCodeOfName(const std::string& name);  // none / even / odd -> 1 / 2 / 4
int32_t StopBitsCodeOf(const std::string& count);   // "1" / "2" -> 1 / 2
int32_t DataBitsCodeOf(const std::string& count);   // "8" / "9" -> 1 / 2
int32_t TimeoutOf(const std::string& ms);           // "0".."255"
// Names of codes for output; nothing for a code outside its table.
std::optional<const char*> ParityNameOfCode(int32_t code);

// The PAN ID, channels and interface settings of a profile: the JSON that `read --json` or
// `backup` writes, with the identity of `backup` ("identity": {"serialNumber": ...}). Values
// that are null or absent are not applied; other keys are ignored. Every fault of the text
// (not JSON, a NUL byte, a number out of range, a wrong type, a refused value) throws
// ValueError with a message that starts with profile_texts::MESSAGE_PREFIX and names the key
// and what the value may be; a text that is no JSON is named by the line and column where the
// parser stopped (the last character it read), counted in characters from 1.
WriteValues ParseProfile(const std::string& jsonText);

// Helpers of value texts: 1 to 9 decimal digits and nothing else; the text without leading and
// trailing blanks and tabs.
bool IsShortDecimal(const std::string& text);
std::string TrimBlanks(const std::string& text);
