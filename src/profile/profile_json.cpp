/*
 * Turns a ModemInfo record into profile JSON. DeviceInfoJson maps every read value, giving null
 * where the record marks a value unread (-1, empty text or an unknown mode). ProfileJson copies a
 * subset of those keys into "identity" and top-level fields beside schema, kind and the optional
 * meta. ProfileText serialises the profile for a file, and UtcTimeText formats a time as ISO 8601
 * UTC.
 */
#include "profile/profile_json.h"

#include <fmt/format.h>
#include <span>

#include "core/text_convert.h"
#include "modem/channel_mask.h"
#include "modem/modem_texts.h"
#include "protocol/interface_codes.h"
#include "profile/profile_values.h"

using nlohmann::json;

namespace {

// Maps a wire code to its shown value through the choice table. A code not in the table becomes
// null rather than the raw code.
json ValueOfCode(std::span<const PortCodeChoice> choices, int32_t code) {
  const PortCodeChoice* choice = FindPortCode(choices, code);
  return choice ? json(choice->value) : json(nullptr);
}

}  // namespace

json JsonTextOrNull(const std::wstring& text) { return text.empty() ? json(nullptr) : json(ToUtf8(text)); }
json JsonTextOrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// Masks to 16 bits before formatting, so 0x00ab prints 00ab and -1 prints ffff.
std::string HexWord(int32_t value) { return fmt::format("{:04x}", static_cast<unsigned>(value) & 0xFFFF); }

std::optional<std::string> DeviceModeCode(DeviceMode mode) {
  switch (mode) {
    case DeviceMode::COORDINATOR: return "coordinator";
    case DeviceMode::ROUTER: return "router";
    case DeviceMode::UNKNOWN: break;
  }
  return std::nullopt;
}

json UartJson(const ModemInterface& settings) {
  // Baud -1 marks interface settings that were not read. The whole "uart" value is then null, not
  // an object of nulls.
  if (settings.baud == -1) return nullptr;
  const auto parityName = ParityNameOfCode(settings.parity);
  return {{"baud", ValueOfCode(PORT_BAUD_CHOICES, settings.baud)},
          {"parity", parityName ? json(*parityName) : json(nullptr)},
          {"stopBits", ValueOfCode(PORT_STOP_BITS_CHOICES, settings.stopBits)},
          {"dataBits", ValueOfCode(PORT_DATA_BITS_CHOICES, settings.dataBits)},
          {"timeoutMs", settings.timeout}};
}

json DeviceInfoJson(const ModemInfo& info) {
  json j;
  j["serialNumber"] = JsonTextOrNull(info.m_serialNumber);
  j["macAddress"] = JsonTextOrNull(info.m_macAddress);
  j["softwareVersion"] = JsonTextOrNull(info.m_softwareVersion);
  j["hardwareVersion"] = JsonTextOrNull(info.m_hardwareVersion);
  j["typeDesignation"] = JsonTextOrNull(info.m_typeDesignation);
  const auto mode = DeviceModeCode(info.m_deviceMode);
  j["deviceMode"] = mode ? json(*mode) : json(nullptr);
  j["deviceModeText"] = JsonTextOrNull(std::wstring(DeviceModeText(info.m_deviceMode)));
  j["panId"] = info.m_panId == -1 ? json(nullptr) : json(HexWord(info.m_panId));
  // -1 means not read. Otherwise the mask is written both as a channel list and as the raw number.
  if (info.m_channelList == -1) {
    j["channels"] = nullptr;
    j["channelMask"] = nullptr;
  } else {
    j["channels"] = ChannelsOfMask(static_cast<uint32_t>(info.m_channelList));
    j["channelMask"] = static_cast<uint32_t>(info.m_channelList);
  }
  j["uart"] = UartJson(info.CurrentInterface());
  j["lastStartEvent"] = JsonTextOrNull(info.m_lastStartEvent);
  j["lastErrorEvent"] = JsonTextOrNull(info.m_lastErrorEvent);
  return j;
}

json ProfileJson(const ModemInfo& info, const std::optional<ProfileMeta>& meta) {
  const json device = DeviceInfoJson(info);
  // nlohmann::json's default object keeps its keys sorted, so the file's key order is alphabetical
  // whatever order they are set in.
  json profile = {{"schema", JSON_SCHEMA_VERSION}, {"kind", "veskctl-profile"}};
  if (meta)
    profile["meta"] = {{"time", meta->time},
                       {"tool", meta->tool},
                       {"toolVersion", meta->toolVersion},
                       {"port", meta->port},
                       {"host", JsonTextOrNull(meta->host)}};
  profile["identity"] = json::object();
  // Values are read back from device, so identity repeats the null-or-value choices DeviceInfoJson
  // made. deviceModeText and both event texts are left out.
  for (const char* key :
       {"serialNumber", "macAddress", "deviceMode", "softwareVersion", "hardwareVersion", "typeDesignation"})
    profile["identity"][key] = device[key];
  for (const char* key : {"panId", "channels", "channelMask", "uart"}) profile[key] = device[key];
  return profile;
}

std::string ProfileText(const ModemInfo& info, const std::optional<ProfileMeta>& meta) {
  return ProfileJson(info, meta).dump(2) + "\n";
}

std::string UtcTimeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Uses floor rather than truncation, so the fraction is dropped downward and times before the
  // epoch still land on the right day and second.
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date(day);
  const hh_mm_ss<std::chrono::seconds> clock(seconds - day);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}
