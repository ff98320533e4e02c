#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modem/modem_info.h"
#include "modem/operation_texts.h"
#include "serial/com_name_map.h"

// What veskctl prints on stdout: readable text (UTF-8, one value per line) or JSON with the
// keys scripts rely on. A value the modem did not give is "-" in text and null in JSON.

std::string DeviceInfoText(const ModemInfo& info);
nlohmann::json DeviceInfoJson(const ModemInfo& info);

// `complete`: every read of the sequence succeeded (otherwise the black list is unknown).
std::string NetworkStateText(const ModemInfo& info, bool complete);
nlohmann::json NetworkStateJson(const ModemInfo& info, bool complete);

std::string RouterTableText(const std::vector<RouterEntry>& routers);
nlohmann::json RouterTableJson(const std::vector<RouterEntry>& routers);

// The text of a BRIDGE result code.
nlohmann::json BridgeResultJson(int code);

// One event row of the monitor: time, "Start"/"Error", description.
struct EventRow {
  std::wstring time;
  std::wstring event;
  std::wstring description;
};
std::string EventRowText(const EventRow& row);
nlohmann::json EventRowJson(const EventRow& row);

std::string PortsText(const std::vector<ComPortEntry>& ports);
nlohmann::json PortsJson(const std::vector<ComPortEntry>& ports);
