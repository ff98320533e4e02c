#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <ostream>

#include "core/file_io.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "help_texts.h"
#include "modem/modem_texts.h"
#include "vesk_version.h"
#include "output_format.h"
#include "profile/profile_texts.h"
#include "profile_file.h"
#include "serial/port_address.h"

namespace {

struct CommandInfo {
  CtlCommand command;
  const char* name;
};
constexpr CommandInfo COMMANDS[] = {
    {CtlCommand::Ports, "ports"},          {CtlCommand::Read, "read"},
    {CtlCommand::Write, "write"},          {CtlCommand::Backup, "backup"},
    {CtlCommand::Probe, "probe"},          {CtlCommand::NetState, "net-state"},
    {CtlCommand::Table, "table"},          {CtlCommand::TableClear, "table-clear"},
    {CtlCommand::Exclude, "exclude"},      {CtlCommand::BridgeOn, "bridge-on"},
    {CtlCommand::BridgeOff, "bridge-off"}, {CtlCommand::NetStart, "net-start"},
    {CtlCommand::Monitor, "monitor"},
};

// What -p shows as its default when no port is stored.
constexpr const char* SEARCH_DEFAULT = "searched for";

// Global options that take a value, so that the command can be told from their values.
constexpr const char* VALUE_OPTIONS[] = {"-p",       "--port",      "--ports",     "-b",    "--baud",
                                         "--parity", "--data-bits", "--stop-bits", "--log", "--progress"};

constexpr const char* HELP_EXIT_STATUS = R"(
Exit status:
  0  success (a write that finds nothing to change included)
  1  the modem operation failed; its text is the last line on stderr
  2  bad usage or an invalid value, found before any port is opened (nothing is sent)
  3  the port cannot be opened (the failure text, then the system's reason)
)";

constexpr const char* HELP_ENVIRONMENT = R"(
  With several ports the worst status of them all.

Environment:
  VESKCTL_PORT, VESKCTL_BAUD   port and PC rate when -p / -b are not given
  Without them: the desktop tool's stored choices, else 115200 8N1, and the port is
  searched for: the USB serial adapters first, then the other ports, each wave at once and
  within 2 s (about 4 s when no modem answers); probe tries 115200 and 9600 on each port then.

Examples:
)";

// The system's own parts (help_texts_*.cpp) between the common ones.
std::string HelpFooter() {
  return std::string(HELP_EXIT_STATUS) + help_texts::STOPPED + HELP_ENVIRONMENT + help_texts::EXAMPLES;
}

struct RawWrite {
  std::string panId, channels, baud, parity, stopBits, dataBits, timeout, profile;
};

// Runs the conversion of an option's value; a refusal names the option ("--pan-id: ...").
template <typename F>
int32_t ForOption(const char* option, const std::string& value, F convert) {
  try {
    return convert(value);
  } catch (const ValueError& e) {
    throw ValueError(FromUtf8(option) + L": " + e.Message());
  }
}

// The profile of write --profile; a refusal of its text names the file after the option
// ("--profile: modem.json: строка 3, столбец 7: это не JSON").
WriteValues ProfileOfFile(const std::string& path) {
  const std::string text = ReadProfileFile(path);
  try {
    return ParseProfile(text);
  } catch (const ValueError& e) {
    const std::wstring prefix = profile_texts::MESSAGE_PREFIX;
    const std::wstring why = e.Message().rfind(prefix, 0) == 0 ? e.Message().substr(prefix.size()) : e.Message();
    throw ValueError(prefix + FromUtf8(path) + L": " + why);
  }
}

WriteValues ConvertWrite(const RawWrite& raw) {
  WriteValues v;
  if (!raw.profile.empty()) v = ProfileOfFile(raw.profile);
  WriteValues given;
  if (!raw.panId.empty()) given.panId = ForOption("--pan-id", raw.panId, ParsePanId);
  if (!raw.channels.empty()) given.channelMask = ForOption("--channels", raw.channels, ParseChannelList);
  if (!raw.baud.empty()) given.baudCode = ForOption("--uart-baud", raw.baud, BaudCodeOfRate);
  if (!raw.parity.empty()) given.parityCode = ForOption("--uart-parity", raw.parity, ParityCodeOfName);
  if (!raw.stopBits.empty()) given.stopBitsCode = ForOption("--uart-stop-bits", raw.stopBits, StopBitsCodeOf);
  if (!raw.dataBits.empty()) given.dataBitsCode = ForOption("--uart-data-bits", raw.dataBits, DataBitsCodeOf);
  if (!raw.timeout.empty()) given.timeoutMs = ForOption("--uart-timeout", raw.timeout, TimeoutOf);
  v.OverrideWith(given);
  if (v.Empty()) throw ValueError(ctl_texts::WRITE_NOTHING_GIVEN);
  return v;
}

// An option given with an empty value (--pan-id "", --log "") is refused, not taken as an
// option not given. Arguments (a serial number, backup's file) are refused by their own checks.
void RefuseEmptyValues(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->count() == 0 || option->get_type_size() == 0 || !option->nonpositional()) continue;
    for (const std::string& value : option->results())
      if (value.empty()) throw ValueError(FromUtf8(option->get_name()) + ctl_texts::EMPTY_VALUE_SUFFIX);
  }
  for (const CLI::App* command : app.get_subcommands()) RefuseEmptyValues(*command);
}

// The backup's file is looked at before the modem is read: a folder that is missing or takes
// no file, or a path that is no regular file, is refused at once.
void CheckBackupFile(const std::string& path) {
  std::string reason;
  if (!CheckWritableFile(path, &reason))
    throw ValueError(ctl_texts::BACKUP_FAILED_PREFIX + FromUtf8(path) + L": " + FromUtf8(reason));
}

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsValueOption(const std::string& arg) {
  return std::any_of(std::begin(VALUE_OPTIONS), std::end(VALUE_OPTIONS), [&](const char* o) { return arg == o; });
}

// The first argument that is neither an option nor the value of a global option.
std::optional<std::string> CommandWord(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") return i + 1 < argc ? std::optional<std::string>(argv[i + 1]) : std::nullopt;
    if (IsValueOption(arg)) {
      ++i;
      continue;
    }
    if (!arg.empty() && arg[0] == '-') continue;
    return arg;
  }
  return std::nullopt;
}

bool WantsJson(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--json") return true;
  return false;
}

ParseResult Refuse(const std::string& command, const std::string& code, const std::wstring& text, bool json,
                   std::ostream& out, std::ostream& err) {
  err << ToUtf8(text) << "\n";
  if (json) {
    nlohmann::json j = JsonHead(command, false);
    j["error"] = ErrorJson(CtlError{code, text, 2, {}});
    out << j.dump() << std::endl;
  }
  ParseResult result;
  result.exitCode = 2;
  return result;
}

// The format of `table` and where its picture goes; throws ValueError on a combination that
// says two things at once.
void SetTableFormat(CtlRequest& request, const std::string& format, const std::string& file,
                    const std::string& svgFile) {
  if (!svgFile.empty()) {
    if (!format.empty() || !file.empty()) throw ValueError(ctl_texts::MAP_SVG_TWICE);
    request.tableFormat = TableFormat::Svg;
    request.mapFile = svgFile;
  } else if (format == "json") {
    request.tableFormat = TableFormat::Json;
    request.json = true;
  } else if (format == "dot" || format == "svg") {
    request.tableFormat = format == "dot" ? TableFormat::Dot : TableFormat::Svg;
    request.mapFile = file;
  } else if (request.json) {
    request.tableFormat = TableFormat::Json;
  }
  if (!file.empty() && request.mapFile.empty()) throw ValueError(ctl_texts::MAP_FILE_WITHOUT_PICTURE);
  const bool picture = request.tableFormat == TableFormat::Dot || request.tableFormat == TableFormat::Svg;
  if (picture && request.json) throw ValueError(ctl_texts::MAP_NOT_JSON);
  if (picture && request.SeveralPorts()) throw ValueError(ctl_texts::MAP_ONE_PORT);
}

// The long and short names of a command's options ("--pan-id", "-p").
std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    if (!option->nonpositional()) continue;
    for (const std::string& l : option->get_lnames()) names.push_back("--" + l);
    for (const std::string& s : option->get_snames()) names.push_back("-" + s);
  }
  return names;
}

// The known option nearest to a mistyped one, among the global ones and those of the command
// given; one of another command is named with its command ("write --pan-id"). A short option
// (-x) is one letter from every other: none is suggested for it.
std::string NearestOption(const CLI::App& app, const CLI::App* chosen, const std::string& typed) {
  if (typed.size() < 4) return "";
  std::vector<std::pair<std::string, std::string>> candidates;  // shown text, option name
  for (const std::string& name : OptionNames(app)) candidates.emplace_back(name, name);
  if (chosen)
    for (const std::string& name : OptionNames(*chosen)) candidates.emplace_back(name, name);
  const size_t own = candidates.size();
  for (const CLI::App* command : app.get_subcommands({}))
    if (command != chosen)
      for (const std::string& name : OptionNames(*command))
        candidates.emplace_back(command->get_name() + " " + name, name);
  const size_t limit = std::max<size_t>(2, typed.size() / 3) + 1;
  for (const auto& range : {std::pair<size_t, size_t>{0, own}, std::pair<size_t, size_t>{own, candidates.size()}}) {
    std::string best;
    size_t bestDistance = limit;
    for (size_t i = range.first; i < range.second; ++i) {
      const size_t distance = EditDistance(typed, candidates[i].second);
      if (distance < bestDistance) {
        best = candidates[i].first;
        bestDistance = distance;
      }
    }
    if (!best.empty()) return best;
  }
  return "";
}

std::wstring HelpPointer(const CLI::App* chosen) {
  if (!chosen) return ctl_texts::GLOBAL_HELP;
  return ctl_texts::COMMAND_HELP_PREFIX + FromUtf8(chosen->get_name()) + ctl_texts::COMMAND_HELP_SUFFIX;
}

// What CLI11 refused, in this tool's words. CLI11's messages begin with the option's or the
// argument's name; its sentences are not passed on.
std::wstring UsageText(const CLI::App& app, const CLI::App* chosen, const CLI::ParseError& e) {
  const std::string message = e.what();
  const std::string subject = message.substr(0, message.find_first_of(": "));
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    const std::vector<std::string> extras = app.remaining(true);
    for (const std::string& extra : extras) {
      if (extra.size() < 2 || extra[0] != '-') continue;
      const std::string typed = extra.substr(0, extra.find('='));
      std::wstring text = ctl_texts::UNKNOWN_OPTION_PREFIX + FromUtf8(typed);
      const std::string nearest = NearestOption(app, chosen, typed);
      if (!nearest.empty()) text += ctl_texts::SUGGESTION_PREFIX + FromUtf8(nearest) + ctl_texts::SUGGESTION_SUFFIX;
      return text + HelpPointer(chosen);
    }
    const std::string first = extras.empty() ? std::string() : extras.front();
    return ctl_texts::EXTRA_ARGUMENT_PREFIX + FromUtf8(first) + ctl_texts::EXTRA_ARGUMENT_SUFFIX + HelpPointer(chosen);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    if (!chosen) return ctl_texts::NO_COMMAND;
    return FromUtf8(chosen->get_name()) + ctl_texts::MISSING_ARGUMENT_MIDDLE + FromUtf8(subject) + HelpPointer(chosen);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return FromUtf8(subject) + ctl_texts::MISSING_VALUE_SUFFIX;
  if (dynamic_cast<const CLI::ValidationError*>(&e) && subject == "--format") return ctl_texts::FORMAT_CHOICES;
  if (dynamic_cast<const CLI::ValidationError*>(&e) && subject == "--progress") return ctl_texts::PROGRESS_CHOICES;
  return ctl_texts::BAD_COMMAND_LINE + HelpPointer(chosen);
}

// The text that refuses a first word that is no command (with the nearest command, when one
// is near enough); nothing when the word is a command or there is none.
std::optional<std::wstring> UnknownCommandText(int argc, const char* const* argv) {
  const auto word = CommandWord(argc, argv);
  if (!word) return std::nullopt;
  const bool known =
      std::any_of(std::begin(COMMANDS), std::end(COMMANDS), [&](const auto& c) { return *word == c.name; });
  if (known) return std::nullopt;
  std::wstring text = ctl_texts::UNKNOWN_COMMAND_PREFIX + FromUtf8(*word) + ctl_texts::UNKNOWN_COMMAND_SUFFIX;
  const std::string nearest = NearestCommand(*word);
  if (!nearest.empty())
    text += ctl_texts::SUGGESTED_COMMAND_PREFIX + FromUtf8(nearest) + ctl_texts::SUGGESTED_COMMAND_SUFFIX;
  text += ctl_texts::COMMAND_LIST_HELP;
  return text;
}

// The names of every --ports list, split at each comma; an empty name stays (to be refused).
std::vector<std::string> SplitPortLists(const std::vector<std::string>& lists) {
  std::vector<std::string> names;
  for (const std::string& list : lists) {
    for (size_t start = 0;;) {
      const size_t comma = list.find(',', start);
      names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return names;
}

// A network port name that cannot be read is refused here: nothing is opened.
void CheckRemotePortNames(const std::vector<std::wstring>& ports) {
  for (const auto& p : ports) {
    if (!IsRemotePortName(p)) continue;
    const RemotePortParse parse = ParseRemotePortName(ToUtf8(p));
    if (!parse.address)
      throw ValueError(ctl_texts::BAD_REMOTE_PORT_PREFIX + p + ctl_texts::BAD_REMOTE_PORT_MIDDLE +
                       FromUtf8(parse.error));
  }
}

// A serial number that is not nine characters: the refusal, then what a serial number is.
void CheckSerialNumber(const std::wstring& serial, const wchar_t* refusal) {
  if (!IsValidSerialNumber(serial))
    throw ValueError(refusal + (profile_texts::VALID_FORM_SEPARATOR + std::wstring(ctl_texts::SERIAL_VALID)));
}

// The serial numbers and the backup file of the commands that take them.
void CheckCommandArguments(CtlRequest& request) {
  switch (request.command) {
    case CtlCommand::Exclude: CheckSerialNumber(request.serial1, ctl_texts::BAD_SERIAL); break;
    case CtlCommand::BridgeOn:
      CheckSerialNumber(request.serial1, modem_texts::BAD_SN1);
      CheckSerialNumber(request.serial2, modem_texts::BAD_SN2);
      break;
    case CtlCommand::BridgeOff:
      CheckSerialNumber(request.serial1, modem_texts::BAD_SN1);
      request.serial2 = request.serial1;
      break;
    case CtlCommand::Backup:
      if (request.SeveralPorts()) throw ValueError(ctl_texts::BACKUP_ONE_PORT);
      CheckBackupFile(request.backupFile);
      break;
    default: break;
  }
}

// What -p shows as its default: the stored port, or that the modem is searched for.
std::string PortDefaultText(const ConnectionDefaults& defaults) {
  return defaults.port.empty() ? std::string(SEARCH_DEFAULT) : defaults.port;
}

// No port named: the stored one, or, with none stored, the search for the modem.
void UseDefaultPort(CtlRequest& request, const ConnectionDefaults& defaults) {
  if (defaults.port.empty())
    request.searchPort = true;
  else
    request.ports.push_back(FromUtf8(defaults.port));
}

}  // namespace

nlohmann::json VersionJson() {
  return {{"schema", 1}, {"command", "version"}, {"ok", true}, {"tool", "veskctl"}, {"version", VESK_VERSION}};
}

namespace {

// --version: CLI11's text, or with --json one object of the contract.
ParseResult ShowVersion(const CLI::App& app, const CLI::CallForVersion& e, bool json, std::ostream& out,
                        std::ostream& err) {
  ParseResult result;
  if (json)
    out << VersionJson().dump() << std::endl;
  else
    result.exitCode = app.exit(e, out, err);
  return result;
}

}  // namespace

const char* CommandName(CtlCommand command) {
  for (const auto& info : COMMANDS)
    if (info.command == command) return info.name;
  return "";
}

std::string NearestCommand(const std::string& typed) {
  std::string best;
  size_t bestDistance = std::max<size_t>(2, typed.size() / 3) + 1;
  for (const auto& info : COMMANDS) {
    const std::string name = info.name;
    // A prefix of one command only is taken as that command's start.
    const size_t distance = name.rfind(typed, 0) == 0 && !typed.empty() ? 1 : EditDistance(typed, name);
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

ParseResult ParseCommandLine(int argc, const char* const* argv, const ConnectionDefaults& defaults, std::ostream& out,
                             std::ostream& err) {
  const bool json = WantsJson(argc, argv);
  if (const auto text = UnknownCommandText(argc, argv)) return Refuse("", "usage", *text, json, out, err);

  // Named here, not after argv[0] (the path it was started by); options only with - and --,
  // also on Windows, where CLI11 would take "/data/x.json" for an option "/data".
  CLI::App app{"veskctl: reads and configures a mesh radio modem over a serial line", "veskctl"};
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  app.fallthrough();
  app.set_version_flag("--version", "veskctl " VESK_VERSION);
  app.footer(HelpFooter());

  std::vector<std::string> portArgs, portList;
  std::string baud = defaults.baud, parity = defaults.parity;
  std::string dataBits = defaults.dataBits, stopBits = defaults.stopBits;
  CtlRequest request;
  app.add_option("-p,--port", portArgs,
                 "COM name of the map (COM3), a device path (/dev/ttyUSB0), or a port on a serial device server: "
                 "rfc2217://HOST:PORT (line settings set from here) or tcp://HOST:PORT (raw, the server's "
                 "settings); repeat it for several ports")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->default_str(PortDefaultText(defaults));
  // Split here, not by CLI11, which drops empty names ("COM1,,COM2") instead of telling them.
  std::vector<std::string> portLists;
  app.add_option("--ports", portLists, "several ports at once: COM3,COM4")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--all-ports", request.allPorts, "every port of the COM-name map at once");
  auto* baudOption = app.add_option("-b,--baud", baud, "PC line rate: 1200 ... 115200")->default_str(defaults.baud);
  app.add_option("--parity", parity, "PC parity: none, even or odd")->default_str(defaults.parity);
  app.add_option("--data-bits", dataBits, "PC data bits: 8 or 9")->default_str(defaults.dataBits);
  app.add_option("--stop-bits", stopBits, "PC stop bits: 1 or 2")->default_str(defaults.stopBits);
  app.add_flag("-q,--quiet", request.quiet, "no status texts on stderr (a failure text still shows)");
  app.add_flag("--trace", request.trace, "line settings at open and every frame sent (>) and received (<) on stderr");
  app.add_flag("--json", request.json,
               std::string("results as JSON on stdout (the contract: ") + help_texts::JSON_CONTRACT + ")");
  app.add_option("--log", request.logFile, "append every status and trace line, with its time, to FILE");
  std::string progress;
  app.add_option("--progress", progress,
                 "text (default) or json: each status text on stderr as a JSON line (see json.md), for programs "
                 "that follow a long command")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");

  RawWrite raw;
  std::string serial1, serial2, count, seconds;
  app.add_subcommand("ports", "list the serial ports: COM name, device, by-id name, USB IDs and names");
  app.add_subcommand("read", "read the device information");
  auto* write = app.add_subcommand("write", "read, apply the given values, write the changed groups and save");
  write->add_option("--pan-id", raw.panId, "PAN ID, hexadecimal (1a2b)");
  write->add_option("--channels", raw.channels, "channels 1-16: LIST (1,3,5-8) or all");
  write->add_option("--uart-baud", raw.baud, "modem interface rate: 1200 ... 115200");
  write->add_option("--uart-parity", raw.parity, "modem interface parity: none, even or odd");
  write->add_option("--uart-stop-bits", raw.stopBits, "modem interface stop bits: 1 or 2");
  write->add_option("--uart-data-bits", raw.dataBits, "modem interface data bits: 8 or 9");
  write->add_option("--uart-timeout", raw.timeout, "modem interface time-out, 0-255 ms");
  write->add_option("--profile", raw.profile, "JSON of read --json or backup: PAN ID, channels, interface");
  write->add_flag("--dry-run", request.dryRun, "read and show what would be written; send no set or save frame");
  write->add_flag("--any-modem", request.anyModem, "write a backup's profile to a modem other than its own");
  auto* backup = app.add_subcommand("backup", "read everything and store it as a profile for write --profile");
  backup->add_option("FILE", request.backupFile, "the profile file to write")->required();
  app.add_subcommand("probe",
                     "find the line settings a modem listens with: every rate and parity on one port (up to 10 s); "
                     "115200 and 9600 on each port with --all-ports or when the port is searched for (2 s a port)");
  app.add_subcommand("net-state", "read the network state");
  std::string tableFormat, mapFile, svgFile;
  auto* table = app.add_subcommand("table", "read the coordinator's router table");
  table
      ->add_option("--format", tableFormat,
                   "text (default), json (as --json), dot (the network map for Graphviz) or svg (the map as a "
                   "picture)")
      ->check(CLI::IsMember({"text", "json", "dot", "svg"}))
      ->type_name("FORMAT");
  table->add_option("FILE", mapFile, "with --format dot or svg: write the map to FILE instead of stdout");
  table->add_option("--svg", svgFile, "the same as --format svg FILE")->type_name("FILE");
  app.add_subcommand("table-clear", "clear the coordinator's router table");
  auto* exclude = app.add_subcommand("exclude", "exclude a router from the network (LEAVE NET)");
  exclude->add_option("SERIAL", serial1, "the router's serial number (nine characters)")->required();
  auto* bridgeOn = app.add_subcommand("bridge-on", "switch the bridge mode on");
  bridgeOn->add_option("COORD", serial1, "the coordinator's serial number")->required();
  bridgeOn->add_option("ROUTER", serial2, "the router's serial number")->required();
  auto* bridgeOff = app.add_subcommand("bridge-off", "switch the bridge mode off");
  bridgeOff->add_option("COORD", serial1, "the coordinator's serial number")->required();
  app.add_subcommand("net-start", "start the network on the coordinator (NET START)");
  auto* monitor = app.add_subcommand("monitor", "print the modem's start and error events as they come");
  monitor->add_option("--count", count, "stop after N events (1 to 100000000)");
  monitor->add_option("--seconds", seconds, "stop after S seconds (up to 366 days)");
  monitor->add_option("--output", request.monitorOutput,
                      "also append each event to FILE as a JSON line; SIGHUP reopens FILE (log rotation)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    ParseResult result;
    result.exitCode = app.exit(e, out, err);
    return result;
  } catch (const CLI::CallForAllHelp& e) {
    ParseResult result;
    result.exitCode = app.exit(e, out, err);
    return result;
  } catch (const CLI::CallForVersion& e) {
    return ShowVersion(app, e, json, out, err);
  } catch (const CLI::ParseError& e) {
    const auto* chosen = app.get_subcommands().empty() ? nullptr : app.get_subcommands().front();
    return Refuse(chosen ? chosen->get_name() : "", "usage", UsageText(app, chosen, e), json, out, err);
  }

  request.progressJson = progress == "json";
  const std::string chosen = app.get_subcommands().front()->get_name();
  for (const auto& info : COMMANDS)
    if (chosen == info.name) request.command = info.command;

  // A port list that names no port, or a name that is empty or an option, is a usage error:
  // falling back to the default port would open a port nobody named.
  portList = SplitPortLists(portLists);
  for (const std::vector<std::string>* names : {&portArgs, &portList}) {
    for (const std::string& name : *names) {
      if (name.empty() || name[0] == '-')
        return Refuse(chosen, "usage", ctl_texts::BAD_PORT_NAME_PREFIX + FromUtf8(name) + L"\"", json, out, err);
    }
  }

  try {
    RefuseEmptyValues(app);
    for (const auto& p : portArgs) request.ports.push_back(FromUtf8(p));
    for (const auto& p : portList) request.ports.push_back(FromUtf8(p));
    if (request.allPorts && !request.ports.empty()) throw ValueError(ctl_texts::ALL_PORTS_WITH_PORTS);
    if (request.ports.empty() && !request.allPorts) UseDefaultPort(request, defaults);
    if (!request.ports.empty()) request.portName = request.ports.front();
    CheckRemotePortNames(request.ports);
    request.line = PcLineSettings(baud, parity, dataBits, stopBits,
                                  baudOption->count() > 0 ? std::string("--baud") : defaults.baudOrigin);
    if (request.command == CtlCommand::Write) request.write = ConvertWrite(raw);
    if (request.dryRun && request.command != CtlCommand::Write) throw ValueError(ctl_texts::DRY_RUN_ONLY_WRITE);
    request.serial1 = FromUtf8(serial1);
    request.serial2 = FromUtf8(serial2);
    CheckCommandArguments(request);
    if (request.command == CtlCommand::Table) SetTableFormat(request, tableFormat, mapFile, svgFile);
    if (!count.empty()) request.monitorCount = ParseMonitorCount(count);
    if (!seconds.empty()) request.monitorSeconds = ParseMonitorSeconds(seconds);
  } catch (const ValueError& e) {
    const bool profile = e.Message().rfind(L"--profile:", 0) == 0;
    return Refuse(chosen, profile ? "bad_profile" : "invalid_value", e.Message(), json, out, err);
  }
  ParseResult result;
  result.request = request;
  return result;
}
