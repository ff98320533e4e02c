#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <sstream>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/modem_texts.h"
#include "vesk_version.h"

namespace {

struct RawWrite {
  std::string panId, channels, baud, parity, stopBits, dataBits, timeout, profile;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ValueError(L"--profile: не удаётся прочитать " + FromUtf8(path));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

WriteValues ConvertWrite(const RawWrite& raw) {
  WriteValues v;
  if (!raw.profile.empty()) v = ParseProfile(ReadFile(raw.profile));
  WriteValues given;
  if (!raw.panId.empty()) given.panId = ParsePanId(raw.panId);
  if (!raw.channels.empty()) given.channelMask = ParseChannelList(raw.channels);
  if (!raw.baud.empty()) given.baudCode = BaudCodeOfRate(raw.baud);
  if (!raw.parity.empty()) given.parityCode = ParityCodeOfName(raw.parity);
  if (!raw.stopBits.empty()) given.stopBitsCode = StopBitsCodeOf(raw.stopBits);
  if (!raw.dataBits.empty()) given.dataBitsCode = DataBitsCodeOf(raw.dataBits);
  if (!raw.timeout.empty()) given.timeoutMs = TimeoutOf(raw.timeout);
  v.OverrideWith(given);
  if (v.Empty()) throw ValueError(L"write: не указано ни одного значения для записи");
  return v;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, const ConnectionDefaults& defaults,
                             std::ostream& out, std::ostream& err) {
  CLI::App app{"veskctl: reads and configures a mesh radio modem over a serial line"};
  app.require_subcommand(1);
  app.fallthrough();
  app.set_version_flag("--version", "veskctl " VESK_VERSION);

  std::string port = defaults.port, baud = defaults.baud, parity = defaults.parity;
  std::string dataBits = defaults.dataBits, stopBits = defaults.stopBits;
  CtlRequest request;
  app.add_option("-p,--port", port, "COM name of the map (COM3) or a device path (/dev/ttyUSB0)")
      ->default_str(defaults.port);
  app.add_option("-b,--baud", baud, "PC line rate: 1200 ... 115200")->default_str(defaults.baud);
  app.add_option("--parity", parity, "none, even or odd")->default_str(defaults.parity);
  app.add_option("--data-bits", dataBits, "8 or 9")->default_str(defaults.dataBits);
  app.add_option("--stop-bits", stopBits, "1 or 2")->default_str(defaults.stopBits);
  app.add_flag("-q,--quiet", request.quiet, "no status texts on stderr (a failure text still shows)");
  app.add_flag("--trace", request.trace, "every frame sent (>) and received (<) in hex on stderr");
  app.add_flag("--json", request.json, "results as JSON on stdout");

  RawWrite raw;
  std::string serial1, serial2;
  int count = -1;
  double seconds = -1;
  app.add_subcommand("ports", "list the serial ports under their COM names");
  app.add_subcommand("read", "read the device information");
  auto* write = app.add_subcommand("write", "read, apply the given values, write the changed groups and save");
  write->add_option("--pan-id", raw.panId, "PAN ID, hexadecimal (1a2b)");
  write->add_option("--channels", raw.channels, "channels 1-16: LIST (1,3,5-8) or all");
  write->add_option("--uart-baud", raw.baud, "modem interface rate: 1200 ... 115200");
  write->add_option("--uart-parity", raw.parity, "modem interface parity: none, even or odd");
  write->add_option("--uart-stop-bits", raw.stopBits, "modem interface stop bits: 1 or 2");
  write->add_option("--uart-data-bits", raw.dataBits, "modem interface data bits: 8 or 9");
  write->add_option("--uart-timeout", raw.timeout, "modem interface time-out, 0-255 ms");
  write->add_option("--profile", raw.profile, "JSON as printed by read --json: PAN ID, channels, interface");
  app.add_subcommand("net-state", "read the network state");
  app.add_subcommand("table", "read the coordinator's router table");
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
  monitor->add_option("--count", count, "stop after N events")->check(CLI::PositiveNumber);
  monitor->add_option("--seconds", seconds, "stop after S seconds")->check(CLI::PositiveNumber);

  ParseResult result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
    return result;
  }

  static const std::pair<const char*, CtlCommand> names[] = {
      {"ports", CtlCommand::Ports},         {"read", CtlCommand::Read},
      {"write", CtlCommand::Write},         {"net-state", CtlCommand::NetState},
      {"table", CtlCommand::Table},         {"table-clear", CtlCommand::TableClear},
      {"exclude", CtlCommand::Exclude},     {"bridge-on", CtlCommand::BridgeOn},
      {"bridge-off", CtlCommand::BridgeOff}, {"net-start", CtlCommand::NetStart},
      {"monitor", CtlCommand::Monitor}};
  const std::string chosen = app.get_subcommands().front()->get_name();
  for (const auto& [name, command] : names)
    if (chosen == name) request.command = command;

  try {
    request.portName = FromUtf8(port);
    request.line = PcLineSettings(baud, parity, dataBits, stopBits);
    if (request.command == CtlCommand::Write) request.write = ConvertWrite(raw);
    request.serial1 = FromUtf8(serial1);
    request.serial2 = FromUtf8(serial2);
    switch (request.command) {
      case CtlCommand::Exclude:
        if (!IsValidSerialNumber(request.serial1)) throw ValueError(ctl_texts::BAD_SERIAL);
        break;
      case CtlCommand::BridgeOn:
        if (!IsValidSerialNumber(request.serial1)) throw ValueError(modem_texts::BAD_SN1);
        if (!IsValidSerialNumber(request.serial2)) throw ValueError(modem_texts::BAD_SN2);
        break;
      case CtlCommand::BridgeOff:
        if (!IsValidSerialNumber(request.serial1)) throw ValueError(modem_texts::BAD_SN1);
        request.serial2 = request.serial1;
        break;
      default: break;
    }
  } catch (const ValueError& e) {
    err << ToUtf8(e.Message()) << "\n";
    result.exitCode = 2;
    return result;
  }
  if (count > 0) request.monitorCount = count;
  if (seconds > 0) request.monitorSeconds = seconds;
  result.request = request;
  return result;
}
