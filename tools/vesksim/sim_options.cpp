/*
 * Turns vesksim's command line into SimOptions. CLI11 binds plain numbers and flags straight into
 * the options and collects the other options as raw text. After CLI11 has accepted the whole line,
 * ParseSimOptions hands that text to the value parsers here, which throw std::invalid_argument on
 * bad input. Byte values accept decimal, 0x hex or leading-0 octal, while the identity options
 * have fixed forms checked with AllDigits, DecimalByte and SplitAt. ParseSimOptions turns CLI11
 * errors and refused values into exit code 2, and ApplySimIdentity later copies the identity that
 * was given onto a loaded SimState.
 */
#include "sim_options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <stdexcept>

#include "protocol/frame.h"
#include "vesk_version.h"

// Base 0 lets std::stoul pick the base from the prefix, so "138", "0x8A" and "0212" (octal) all
// give 138.
uint8_t ParseByteValue(const std::string& text) {
  size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, 0);
  } catch (const std::exception&) {
    // Every std::stoul failure, out of range included, becomes invalid_argument, which is the kind
    // ParseSimOptions reports as bad usage.
    throw std::invalid_argument("not a number: " + text);
  }
  // A `used` short of the end means trailing text such as "12x". Signs are refused because
  // std::stoul takes "-0" as 0 and negates other negative values instead of failing.
  if (used != text.size() || value > 255 || text.empty() || text[0] == '-' || text[0] == '+')
    throw std::invalid_argument("not a byte value (0..255): " + text);
  return static_cast<uint8_t>(value);
}

// Splits at the first colon: the kind picks the frame code and the rest goes through
// ParseByteValue, so "error:0x08" gives EVENT_DEVICE_ERROR with code 8.
SimEvent ParseSimEvent(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) throw std::invalid_argument("event must be start:CODE or error:CODE: " + text);
  const std::string kind = text.substr(0, colon);
  SimEvent event;
  if (kind == "start")
    event.frameCode = EVENT_DEVICE_START;
  else if (kind == "error")
    event.frameCode = EVENT_DEVICE_ERROR;
  else
    throw std::invalid_argument("event must be start:CODE or error:CODE: " + text);
  event.code = ParseByteValue(text.substr(colon + 1));
  return event;
}

// Only the first colon splits here, so "0x0A:start:16" gives request 0x0A and leaves "start:16" to
// ParseSimEvent.
std::pair<uint8_t, SimEvent> ParseEventBefore(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) throw std::invalid_argument("expected REQUEST:start|error:CODE: " + text);
  return {ParseByteValue(text.substr(0, colon)), ParseSimEvent(text.substr(colon + 1))};
}

// Without a comma the whole text is the first result and any earlier second result is cleared.
// "1,2" sets 1 and 2, "0x22" sets 0x22 alone, and "1," fails on its empty second part.
void ParseLeaveResult(const std::string& text, SimFaults& faults) {
  const auto comma = text.find(',');
  faults.leaveFirst = ParseByteValue(text.substr(0, comma));
  faults.leaveSecond.reset();
  if (comma != std::string::npos) faults.leaveSecond = ParseByteValue(text.substr(comma + 1));
  // Reached only after both parts parsed, so a refused text leaves the flag as it was.
  faults.leaveResultGiven = true;
}

namespace {

// Only digits (hexadecimal ones with `hex`), and at least one.
bool AllDigits(const std::string& text, bool hex = false) {
  if (text.empty()) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The cast keeps bytes above 0x7F from reaching the <cctype> functions as negative values,
    // which they do not accept.
    if (!(hex ? std::isxdigit(u) : std::isdigit(u))) return false;
  }
  return true;
}

// A decimal number 0..255 of one to three digits.
std::optional<uint8_t> DecimalByte(const std::string& text) {
  // Length is tested before std::stoul so a long digit run never reaches it. "0255" is refused by
  // length, "256" by value.
  if (text.size() > 3 || !AllDigits(text)) return std::nullopt;
  const unsigned long value = std::stoul(text);
  if (value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// Keeps empty parts, so callers can judge the count and each part. "1..2" gives "1", "", "2", a
// trailing separator adds an empty last part and an empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

[[noreturn]] void Refuse(const char* what, const std::string& text) {
  throw std::invalid_argument(std::string(what) + ", not \"" + text + "\"");
}

constexpr const char* SERIAL_FORM = "--serial: a serial number is nine printable ASCII characters (100000002)";
constexpr const char* MAC_FORM = "--mac: a MAC address is 8 bytes in hex, 00:1b:c5:0c:60:00:00:02 or 001bc50c60000002";
constexpr const char* SOFTWARE_FORM = "--software-version: four numbers 0..255 separated by dots (1.4.2.17)";
constexpr const char* HARDWARE_FORM = "--hardware-version: one byte as two hex digits, as read shows it (12)";
constexpr const char* TYPE_FORM =
    "--type-designation: A.B.C.DEF as read shows it after \"VESK M-\" (2.04.1.001): A, B, C 0..255, then three "
    "digits";

}  // namespace

std::string ParseSerialOption(const std::string& text) {
  // Exactly nine characters from '!' to '~'. Space, control bytes and bytes of 0x80 and above all
  // fail, whether char is signed or not.
  if (text.size() != 9) Refuse(SERIAL_FORM, text);
  for (char c : text)
    if (c <= ' ' || c > '~') Refuse(SERIAL_FORM, text);
  return text;
}

// Takes colon-separated pairs or one run of sixteen hex digits. The run is cut into pairs so both
// forms meet the same checks, and a mixed form fails the count of eight.
std::array<uint8_t, 8> ParseMacOption(const std::string& text) {
  std::vector<std::string> parts = SplitAt(text, ':');
  if (parts.size() == 1 && text.size() == 16) {
    parts.clear();
    for (size_t i = 0; i < 16; i += 2) parts.push_back(text.substr(i, 2));
  }
  if (parts.size() != 8) Refuse(MAC_FORM, text);
  std::array<uint8_t, 8> mac{};
  for (size_t i = 0; i < 8; ++i) {
    // A one-digit byte such as the "0" in "0:1b:..." is refused rather than padded.
    if (parts[i].size() != 2 || !AllDigits(parts[i], true)) Refuse(MAC_FORM, text);
    mac[i] = static_cast<uint8_t>(std::stoul(parts[i], nullptr, 16));
  }
  return mac;
}

std::array<uint8_t, 4> ParseSoftwareVersionOption(const std::string& text) {
  const std::vector<std::string> parts = SplitAt(text, '.');
  if (parts.size() != 4) Refuse(SOFTWARE_FORM, text);
  std::array<uint8_t, 4> version{};
  for (size_t i = 0; i < 4; ++i) {
    const auto value = DecimalByte(parts[i]);
    if (!value) Refuse(SOFTWARE_FORM, text);
    version[i] = *value;
  }
  return version;
}

// One or two digits read as hex, so "12" gives 0x12 (18) and "F" gives 15.
uint8_t ParseHardwareVersionOption(const std::string& text) {
  if (text.empty() || text.size() > 2 || !AllDigits(text, true)) Refuse(HARDWARE_FORM, text);
  return static_cast<uint8_t>(std::stoul(text, nullptr, 16));
}

std::array<uint8_t, 6> ParseTypeDesignationOption(const std::string& text) {
  const std::vector<std::string> parts = SplitAt(text, '.');
  if (parts.size() != 4 || parts[3].size() != 3 || !AllDigits(parts[3])) Refuse(TYPE_FORM, text);
  std::array<uint8_t, 6> type{};
  for (size_t i = 0; i < 3; ++i) {
    const auto value = DecimalByte(parts[i]);
    if (!value) Refuse(TYPE_FORM, text);
    type[i] = *value;
  }
  for (size_t i = 0; i < 3; ++i) type[3 + i] = static_cast<uint8_t>(parts[3][i] - '0');
  return type;
}

// Only values that were given replace the state's. The coordinator MAC follows the new MAC only if
// state.coordinator is already true when this runs, so the state's mode must be settled first.
void ApplySimIdentity(const SimIdentity& identity, SimState& state) {
  if (identity.serialNumber) state.serialNumber = *identity.serialNumber;
  if (identity.mac) {
    state.mac = *identity.mac;
    if (state.coordinator) state.network.coordinatorMac = *identity.mac;
  }
  if (identity.softwareVersion) state.softwareVersion = *identity.softwareVersion;
  if (identity.hardwareVersion) state.hardwareVersion = *identity.hardwareVersion;
  if (identity.typeDesignation) state.typeDesignation = *identity.typeDesignation;
}

// Fields of `o` keep their earlier values for anything not given on the line.
std::optional<int> ParseSimOptions(int argc, const char* const* argv, SimOptions& o) {
  CLI::App app{"vesksim: a virtual radio modem on a pseudo-terminal, linked as COM<N> in the COM-name map"};
  app.set_version_flag("--version", "vesksim " VESK_VERSION);
  std::string mode;
  std::vector<std::string> silent, events, eventsBefore;
  std::string leaveResult, bridgeResult, netStartResult;
  // -1 marks --routers as not given, since the accepted range starts at 0.
  int routers = -1;
  std::string serial, mac, softwareVersion, hardwareVersion, typeDesignation;

  app.add_option("--com", o.comNumber, "COM number of the link comN (default 1)")->check(CLI::Range(1, 254));
  app.add_option("--state", o.statePath, "state file (JSON); created with defaults when missing");
  app.add_option("--mode", mode, "coordinator or router (overrides the state file)")
      ->check(CLI::IsMember({"coordinator", "router"}));
  app.add_option("--routers", routers, "number of routers in the coordinator's table (overrides the state file)")
      ->check(CLI::Range(0, 1000));
  app.add_flag("-v,--verbose", o.verbose, "log every request and answer on stderr");
  auto* identity = app.add_option_group("Identity", "what the modem says it is (overrides the state file)");
  auto* serialOption =
      identity->add_option("--serial", serial, "serial number: nine printable ASCII characters (100000002)");
  auto* macOption =
      identity->add_option("--mac", mac, "MAC address: 8 bytes hex (00:1b:c5:0c:60:00:00:02 or 001bc50c60000002)");
  auto* softwareOption =
      identity->add_option("--software-version", softwareVersion, "software version: four numbers (1.4.2.17)");
  auto* hardwareOption =
      identity->add_option("--hardware-version", hardwareVersion, "hardware version: two hex digits (12)");
  auto* typeOption =
      identity->add_option("--type-designation", typeDesignation, "type designation after \"VESK M-\" (2.04.1.001)");
  auto* faults = app.add_option_group("Faults", "behaviour of a real modem, on purpose");
  faults->add_option("--silent", silent, "request code that gets no answer (repeatable; 10 or 0x0A)");
  faults->add_option("--delay-ms", o.faults.delayMs, "pause before every answer")->check(CLI::Range(0, 600000));
  faults->add_option("--event-every-ms", o.faults.eventEveryMs, "send an event periodically")
      ->check(CLI::Range(0, 3600000));
  faults->add_option("--event", events, "periodic event start:CODE or error:CODE (repeatable: sent in turn)");
  faults->add_option("--event-before", eventsBefore, "REQUEST:start|error:CODE, an event right before that answer");
  faults->add_option("--noise", o.faults.noiseBytes, "bytes of noise before every answer")->check(CLI::Range(0, 255));
  faults->add_flag("--bad-checksum", o.faults.badChecksum, "answers carry a wrong checksum");
  faults->add_option("--drop-fragment", o.faults.dropFragment, "INFO TABLE fragment (1-based) never sent")
      ->check(CLI::Range(1, 255));
  faults->add_option("--leave-result", leaveResult, "LEAVE NET results A[,B] of the first and second reply");
  faults->add_option("--leave-delay-ms", o.faults.leaveSecondDelayMs, "pause before LEAVE NET's second reply")
      ->check(CLI::Range(0, 600000));
  faults->add_option("--bridge-result", bridgeResult, "BRIDGE result code");
  faults->add_option("--net-start-result", netStartResult, "NET START result code (4 = done)");
  faults->add_flag("--save-fails", o.faults.saveFails, "the save in EEPROM fails");
  faults->add_flag("--line-rate", o.faults.lineRate, "pace both directions at the interface's baud rate");
  faults
      ->add_option("--event-burst", o.faults.burstCount,
                   "on SIGUSR1, send N events back to back (the --event list in turn); the end is reported on stdout")
      ->check(CLI::Range(int64_t{1}, int64_t{100000000}));

  try {
    app.parse(argc, argv);
    if (!mode.empty()) o.coordinator = mode == "coordinator";
    if (routers >= 0) o.routerCount = routers;
    // An empty value is refused by its parser, not taken for an option not given.
    if (serialOption->count() > 0) o.identity.serialNumber = ParseSerialOption(serial);
    if (macOption->count() > 0) o.identity.mac = ParseMacOption(mac);
    if (softwareOption->count() > 0) o.identity.softwareVersion = ParseSoftwareVersionOption(softwareVersion);
    if (hardwareOption->count() > 0) o.identity.hardwareVersion = ParseHardwareVersionOption(hardwareVersion);
    if (typeOption->count() > 0) o.identity.typeDesignation = ParseTypeDesignationOption(typeDesignation);
    // Repeated options are parsed in the order given, and the first bad value ends parsing with
    // exit code 2.
    for (const auto& code : silent) o.faults.silentCodes.insert(ParseByteValue(code));
    for (const auto& event : events) o.faults.periodicEvents.push_back(ParseSimEvent(event));
    for (const auto& before : eventsBefore) o.faults.eventBefore.insert(ParseEventBefore(before));
    // Unlike the identity options, these treat an empty text as not given, so --bridge-result ""
    // changes nothing.
    if (!leaveResult.empty()) ParseLeaveResult(leaveResult, o.faults);
    if (!bridgeResult.empty()) o.faults.bridgeResult = ParseByteValue(bridgeResult);
    if (!netStartResult.empty()) o.faults.netStartResult = ParseByteValue(netStartResult);
  } catch (const CLI::Success& e) {
    // CLI::Success is thrown for --help and --version; app.exit prints the text and returns its
    // exit code.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // app.exit prints CLI11's message, and its own return code is replaced by 2.
    app.exit(e);
    return 2;
  } catch (const std::invalid_argument& e) {
    std::cerr << "vesksim: " << e.what() << "\n";
    return 2;
  }
  // Nothing means every value was accepted and the caller goes on with `o`.
  return std::nullopt;
}
