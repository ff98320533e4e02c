/*
 * Turns veskctl's option texts into line settings, counts and seconds. Each value is checked
 * against a fixed set or range, and a refusal throws ValueError with the matching text.
 */
#include "value_parsing.h"

#include <cstdlib>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "protocol/interface_codes.h"

LineSettings PcLineSettings(const std::string& baud, const std::string& parity, const std::string& dataBits,
                            const std::string& stopBits, const std::string& baudOrigin) {
  LineSettings line;
  // The PC offers the same rates as the modem's interface.
  line.baudRate = 0;
  // stoi runs only on a text that IsShortDecimal accepted. A rate not among PORT_BAUD_CHOICES
  // leaves baudRate at 0, which is refused below.
  for (const auto& choice : PORT_BAUD_CHOICES)
    if (IsShortDecimal(baud) && choice.value == std::stoi(baud)) line.baudRate = static_cast<uint32_t>(choice.value);
  if (line.baudRate == 0) {
    throw ValueError(FromUtf8(baudOrigin) + ctl_texts::BAUD_CHOICES);
  }
  if (parity == "none")
    line.parity = Parity::NONE;
  else if (parity == "even")
    line.parity = Parity::EVEN;
  else if (parity == "odd")
    line.parity = Parity::ODD;
  else
    throw ValueError(ctl_texts::PARITY_CHOICES);
  if (dataBits != "8" && dataBits != "9") throw ValueError(ctl_texts::DATA_BITS_CHOICES);
  // The check above leaves only "8" or "9" for stoi.
  line.byteSize = static_cast<uint8_t>(std::stoi(dataBits));
  if (stopBits == "1")
    line.stopBits = StopBits::ONE;
  else if (stopBits == "2")
    line.stopBits = StopBits::TWO;
  else
    throw ValueError(ctl_texts::STOP_BITS_CHOICES);
  return line;
}

int ParseMonitorCount(const std::string& text) {
  const std::string t = TrimBlanks(text);
  const std::wstring error = ctl_texts::COUNT_RANGE_PREFIX + std::to_wstring(MAX_MONITOR_COUNT);
  if (!IsShortDecimal(t)) throw ValueError(error);
  const long long count = std::stoll(t);
  // "0" and "100000001" both fail here with the same range text.
  if (count < 1 || count > MAX_MONITOR_COUNT) throw ValueError(error);
  return static_cast<int>(count);
}

double ParseMonitorSeconds(const std::string& text) {
  const std::string t = TrimBlanks(text);
  const std::wstring error = ctl_texts::SECONDS_RANGE_PREFIX +
                             std::to_wstring(static_cast<long long>(MAX_MONITOR_SECONDS)) +
                             ctl_texts::SECONDS_RANGE_SUFFIX;
  // Plain decimals only: digits with at most one point, no sign, no exponent, no nan / inf.
  if (t.empty() || t.size() > 32 || t.find_first_not_of("0123456789.") != std::string::npos ||
      t.find('.') != t.rfind('.') || t == ".") {
    // ".5" and "5." pass this check; "1e3", "-1", "inf" and "1.2.3" do not.
    throw ValueError(error);
  }
  const double seconds = std::strtod(t.c_str(), nullptr);
  // The negated test also refuses a zero such as "0.0"; the cap is 366 days, 31622400 seconds.
  if (!(seconds > 0) || seconds > MAX_MONITOR_SECONDS) throw ValueError(error);
  return seconds;
}

bool IsValidSerialNumber(const std::wstring& serial) {
  // Nine characters, each at most U+00FF so that it fits in one byte: a 10-character text, or one
  // with a Cyrillic letter, is refused.
  if (serial.size() != 9) return false;
  for (wchar_t c : serial)
    if (static_cast<uint32_t>(c) > 0xFF) return false;
  return true;
}
