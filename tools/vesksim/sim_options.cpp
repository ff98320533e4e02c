#include "sim_options.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

#include "protocol/frame.h"
#include "vesk_version.h"

uint8_t ParseByteValue(const std::string& text) {
  size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, 0);
  } catch (const std::exception&) {
    throw std::invalid_argument("not a number: " + text);
  }
  if (used != text.size() || value > 255 || text.empty() || text[0] == '-' || text[0] == '+')
    throw std::invalid_argument("not a byte value (0..255): " + text);
  return static_cast<uint8_t>(value);
}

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

std::pair<uint8_t, SimEvent> ParseEventBefore(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) throw std::invalid_argument("expected REQUEST:start|error:CODE: " + text);
  return {ParseByteValue(text.substr(0, colon)), ParseSimEvent(text.substr(colon + 1))};
}

void ParseLeaveResult(const std::string& text, SimFaults& faults) {
  const auto comma = text.find(',');
  faults.leaveFirst = ParseByteValue(text.substr(0, comma));
  faults.leaveSecond.reset();
  if (comma != std::string::npos) faults.leaveSecond = ParseByteValue(text.substr(comma + 1));
  faults.leaveResultGiven = true;
}

std::optional<int> ParseSimOptions(int argc, const char* const* argv, SimOptions& o) {
  CLI::App app{"vesksim: a virtual radio modem on a pseudo-terminal, linked as COM<N> in the COM-name map"};
  app.set_version_flag("--version", "vesksim " VESK_VERSION);
  std::string mode;
  std::vector<std::string> silent, events, eventsBefore;
  std::string leaveResult, bridgeResult, netStartResult;
  int routers = -1;

  app.add_option("--com", o.comNumber, "COM number of the link comN (default 1)")->check(CLI::Range(1, 254));
  app.add_option("--state", o.statePath, "state file (JSON); created with defaults when missing");
  app.add_option("--mode", mode, "coordinator or router (overrides the state file)")
      ->check(CLI::IsMember({"coordinator", "router"}));
  app.add_option("--routers", routers, "number of routers in the coordinator's table (overrides the state file)")
      ->check(CLI::Range(0, 1000));
  app.add_flag("-v,--verbose", o.verbose, "log every request and answer on stderr");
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
    for (const auto& code : silent) o.faults.silentCodes.insert(ParseByteValue(code));
    for (const auto& event : events) o.faults.periodicEvents.push_back(ParseSimEvent(event));
    for (const auto& before : eventsBefore) o.faults.eventBefore.insert(ParseEventBefore(before));
    if (!leaveResult.empty()) ParseLeaveResult(leaveResult, o.faults);
    if (!bridgeResult.empty()) o.faults.bridgeResult = ParseByteValue(bridgeResult);
    if (!netStartResult.empty()) o.faults.netStartResult = ParseByteValue(netStartResult);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  } catch (const std::invalid_argument& e) {
    std::cerr << "vesksim: " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}
