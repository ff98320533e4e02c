#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "modem/modem_info.h"

// A modem's profile as JSON: what veskctl's `backup` writes and `write --profile` and the
// desktop tool's "Загрузить профиль…" read (ParseProfile in profile/profile_values.h).
// {"schema":1,"kind":"veskctl-profile","identity":{serialNumber, macAddress, deviceMode,
// softwareVersion, hardwareVersion, typeDesignation},"panId":"00ab","channels":[1,16],
// "channelMask":67110912,"uart":{"baud":115200,"parity":"none","stopBits":1,"dataBits":8,
// "timeoutMs":10}}; a value the modem did not give is null.

// The version of veskctl's JSON contract (docs/json.md), which a profile follows too.
inline constexpr int JSON_SCHEMA_VERSION = 1;
// Largest profile file that is read; a profile is well under a kilobyte.
inline constexpr size_t MAX_PROFILE_BYTES = 1024 * 1024;

// The identity and settings of a read (also the body of a profile), from the record's values.
nlohmann::json DeviceInfoJson(const ModemInfo& info);
// Where and when a profile was taken, written into it as "meta"; reading a profile ignores it
// (veskctl's write --profile and the desktop tool's profile loading alike).
struct ProfileMeta {
  std::string time;         // ISO 8601 UTC, "2026-12-18T01:02:03Z"
  std::string tool;         // "veskctl"
  std::string toolVersion;  // the project's version
  std::string port;         // the port the modem was read on, as named
  std::string host;         // the computer's name; empty when the system tells none
};

// The profile of the record's values, as written to a file with ProfileText; with `meta`, its
// "meta" object too.
nlohmann::json ProfileJson(const ModemInfo& info, const std::optional<ProfileMeta>& meta = std::nullopt);
// The profile's file text: indented by two, ending with a line break.
std::string ProfileText(const ModemInfo& info, const std::optional<ProfileMeta>& meta = std::nullopt);

// A moment as ISO 8601 UTC with whole seconds: "2026-12-18T01:02:03Z".
std::string UtcTimeText(std::chrono::system_clock::time_point time);

// "coordinator" / "router" for the record's mode; nothing when it is not known.
std::optional<std::string> DeviceModeCode(DeviceMode mode);
// The modem's interface settings as JSON ({"baud":...}), null when they were not read.
nlohmann::json UartJson(const ModemInterface& settings);

// A text as JSON, null when it is empty; a 16-bit value as four lower-case hex digits.
nlohmann::json JsonTextOrNull(const std::wstring& text);
nlohmann::json JsonTextOrNull(const std::string& text);
std::string HexWord(int32_t value);
