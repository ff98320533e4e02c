#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "profile/profile_json.h"
#include "serial/com_name_map.h"
#include "protocol/event_log.h"
#include "protocol/event_record.h"
#include "serial/line_settings.h"
#include "serial/port_details.h"

// What veskctl prints on stdout: readable text (UTF-8, one value per line) or JSON objects of
// the versioned contract in docs/json.md. A value the modem did not give is "-" in text and
// null in JSON. Every JSON object starts with JsonHead. The identity and settings of `read`
// (DeviceInfoJson) and the profile are in profile/profile_json.h.

// {"schema":1,"command":...,"ok":...} and "port" when the command has one.
nlohmann::json JsonHead(const std::string& command, bool ok, const std::optional<std::wstring>& port = std::nullopt);

// A failure as the contract reports it: a stable English code beside the Russian text, the
// exit status and, where one helps, a hint.
struct CtlError {
  std::string code;
  std::wstring text;
  int exit = 1;
  std::string hint;
};
nlohmann::json ErrorJson(const CtlError& error);

std::string DeviceInfoText(const ModemInfo& info);

// `complete`: every read of the sequence succeeded (otherwise the black list is unknown).
std::string NetworkStateText(const ModemInfo& info, bool complete);
nlohmann::json NetworkStateJson(const ModemInfo& info, bool complete);

std::string RouterTableText(const std::vector<RouterEntry>& routers);
nlohmann::json RouterTableJson(const std::vector<RouterEntry>& routers);

// The text of a BRIDGE result code.
nlohmann::json BridgeResultJson(int code);

// The monitor window's row: time text, "Start"/"Error", description.
std::string EventText(const EventRecord& event);

// Line settings as "115200 8N1".
std::string LineSettingsText(const LineSettings& line);
// The options that select these line settings: "-b 9600 --parity even"; settings at their
// default (none, 8, 1) are left out.
std::string LineOptions(const LineSettings& line);
nlohmann::json LineSettingsJson(const LineSettings& line);

struct PortListing {
  ComPortEntry port;
  PortDetails details;
};
std::string PortsText(const std::vector<PortListing>& ports);
nlohmann::json PortsJson(const std::vector<PortListing>& ports);
