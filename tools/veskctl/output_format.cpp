#include "output_format.h"

#include <cstdio>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/port_codes.h"
#include "value_parsing.h"

using nlohmann::json;

namespace {

json TextOrNull(const std::wstring& text) { return text.empty() ? json(nullptr) : json(ToUtf8(text)); }

std::string Hex4(int32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFF);
  return text;
}

json ValueOfCode(std::span<const PortCodeChoice> choices, int32_t code) {
  const PortCodeChoice* choice = FindPortCode(choices, code);
  return choice ? json(choice->value) : json(nullptr);
}

class Lines {
 public:
  void Add(const wchar_t* label, const std::wstring& value) {
    m_text += ToUtf8(label) + ": " + ToUtf8(value.empty() ? ctl_texts::NOT_OBTAINED : value) + "\n";
  }
  void Add(const wchar_t* label, const std::string& value) { Add(label, FromUtf8(value)); }
  std::string Text() const { return m_text; }

 private:
  std::string m_text;
};

std::wstring CodeText(std::span<const PortCodeChoice> choices, int32_t code) {
  const PortCodeChoice* choice = FindPortCode(choices, code);
  return choice ? choice->text : L"";
}

// Pads a column to `width` characters (not bytes: the captions are Cyrillic).
std::wstring Pad(const std::wstring& text, size_t width) {
  return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}

}  // namespace

std::string DeviceInfoText(const ModemInfo& info) {
  Lines lines;
  lines.Add(ctl_texts::LABEL_SERIAL_NUMBER, info.m_serialNumber);
  lines.Add(ctl_texts::LABEL_MAC_ADDRESS, info.m_macAddress);
  lines.Add(ctl_texts::LABEL_DEVICE_MODE, info.m_deviceMode);
  lines.Add(ctl_texts::LABEL_SOFTWARE_VERSION, info.m_softwareVersion);
  lines.Add(ctl_texts::LABEL_HARDWARE_VERSION, info.m_hardwareVersion);
  lines.Add(ctl_texts::LABEL_TYPE, info.m_typeDesignation);
  lines.Add(ctl_texts::LABEL_PAN_ID, info.m_panId == -1 ? std::string() : Hex4(info.m_panId));
  lines.Add(ctl_texts::LABEL_CHANNELS,
            info.m_channelList == -1 ? std::string() : ChannelListText(static_cast<uint32_t>(info.m_channelList)));
  lines.Add(ctl_texts::LABEL_BAUD, CodeText(PORT_BAUD_CHOICES, info.m_portBaud));
  lines.Add(ctl_texts::LABEL_PARITY, CodeText(PORT_PARITY_CHOICES, info.m_portParity));
  lines.Add(ctl_texts::LABEL_STOP_BITS, CodeText(PORT_STOP_BITS_CHOICES, info.m_portStopBits));
  lines.Add(ctl_texts::LABEL_DATA_BITS, CodeText(PORT_DATA_BITS_CHOICES, info.m_portDataBits));
  lines.Add(ctl_texts::LABEL_TIMEOUT, info.m_portTimeout == -1 ? std::string() : std::to_string(info.m_portTimeout));
  std::string text = lines.Text();
  Lines events;
  if (!info.m_lastStartEvent.empty()) events.Add(ctl_texts::LABEL_LAST_START, info.m_lastStartEvent);
  if (!info.m_lastErrorEvent.empty()) events.Add(ctl_texts::LABEL_LAST_ERROR, info.m_lastErrorEvent);
  return text + events.Text();
}

json DeviceInfoJson(const ModemInfo& info) {
  json j;
  j["serialNumber"] = TextOrNull(info.m_serialNumber);
  j["macAddress"] = TextOrNull(info.m_macAddress);
  j["softwareVersion"] = TextOrNull(info.m_softwareVersion);
  j["hardwareVersion"] = TextOrNull(info.m_hardwareVersion);
  j["typeDesignation"] = TextOrNull(info.m_typeDesignation);
  j["deviceMode"] = TextOrNull(info.m_deviceMode);
  j["panId"] = info.m_panId == -1 ? json(nullptr) : json(Hex4(info.m_panId));
  if (info.m_channelList == -1) {
    j["channels"] = nullptr;
    j["channelMask"] = nullptr;
  } else {
    j["channels"] = ChannelsOfMask(static_cast<uint32_t>(info.m_channelList));
    j["channelMask"] = static_cast<uint32_t>(info.m_channelList);
  }
  if (info.m_portBaud == -1) {
    j["uart"] = nullptr;
  } else {
    const auto parity = ParityNameOfCode(info.m_portParity);
    j["uart"] = {{"baud", ValueOfCode(PORT_BAUD_CHOICES, info.m_portBaud)},
                 {"parity", parity ? json(*parity) : json(nullptr)},
                 {"stopBits", ValueOfCode(PORT_STOP_BITS_CHOICES, info.m_portStopBits)},
                 {"dataBits", ValueOfCode(PORT_DATA_BITS_CHOICES, info.m_portDataBits)},
                 {"timeoutMs", info.m_portTimeout}};
  }
  j["lastStartEvent"] = TextOrNull(info.m_lastStartEvent);
  j["lastErrorEvent"] = TextOrNull(info.m_lastErrorEvent);
  return j;
}

std::string NetworkStateText(const ModemInfo& info, bool complete) {
  Lines lines;
  lines.Add(ctl_texts::LABEL_CHANNEL, info.m_currentChannel);
  lines.Add(ctl_texts::LABEL_NETWORK_STATUS, info.m_networkStatus);
  lines.Add(ctl_texts::LABEL_NETWORK_ADDRESS, info.m_networkAddress);
  lines.Add(ctl_texts::LABEL_PARENT_ADDRESS, info.m_parentAddress);
  lines.Add(ctl_texts::LABEL_PARENT_MAC, info.m_parentMac);
  lines.Add(ctl_texts::LABEL_COORDINATOR_MAC, info.m_coordinatorMac);
  lines.Add(ctl_texts::LABEL_NEIGHBOURS, info.m_neighbourCount);
  std::string blackList;
  for (int32_t entry : info.m_blackList) blackList += (blackList.empty() ? "" : " ") + Hex4(entry);
  // An empty black list that was read is shown as empty, not as "not obtained".
  if (complete && blackList.empty()) return lines.Text() + ToUtf8(ctl_texts::LABEL_BLACK_LIST) + ":\n";
  lines.Add(ctl_texts::LABEL_BLACK_LIST, complete ? blackList : std::string());
  return lines.Text();
}

json NetworkStateJson(const ModemInfo& info, bool complete) {
  json j;
  j["currentChannel"] = TextOrNull(info.m_currentChannel);
  j["networkStatus"] = TextOrNull(info.m_networkStatus);
  j["networkAddress"] = TextOrNull(info.m_networkAddress);
  j["parentAddress"] = TextOrNull(info.m_parentAddress);
  j["parentMac"] = TextOrNull(info.m_parentMac);
  j["coordinatorMac"] = TextOrNull(info.m_coordinatorMac);
  j["neighbourCount"] = TextOrNull(info.m_neighbourCount);
  if (complete) {
    j["blackList"] = json::array();
    for (int32_t entry : info.m_blackList) j["blackList"].push_back(Hex4(entry));
  } else {
    j["blackList"] = nullptr;
  }
  return j;
}

std::string RouterTableText(const std::vector<RouterEntry>& routers) {
  auto row = [](const std::wstring& sn, const std::wstring& mac, const std::wstring& did, const std::wstring& pid,
                const std::wstring& status) {
    return ToUtf8(Pad(sn, 11) + L"  " + Pad(mac, 23) + L"  " + Pad(did, 12) + L"  " + Pad(pid, 14) + L"  " + status) + "\n";
  };
  std::string text = row(ctl_texts::COLUMN_ROUTER_SN, ctl_texts::COLUMN_MAC, ctl_texts::COLUMN_ROUTER_DID,
                         ctl_texts::COLUMN_PARENT_PID, ctl_texts::COLUMN_STATUS);
  for (const auto& r : routers)
    text += row(r.m_serialNumber, r.m_macAddress, FromUtf8(Hex4(r.m_networkAddress)), FromUtf8(Hex4(r.m_parentAddress)),
                r.m_status);
  return text;
}

json RouterTableJson(const std::vector<RouterEntry>& routers) {
  json list = json::array();
  for (const auto& r : routers)
    list.push_back({{"serialNumber", ToUtf8(r.m_serialNumber)},
                    {"networkAddress", Hex4(r.m_networkAddress)},
                    {"parentAddress", Hex4(r.m_parentAddress)},
                    {"macAddress", ToUtf8(r.m_macAddress)},
                    {"status", ToUtf8(r.m_status)}});
  return {{"routers", list}};
}

json BridgeResultJson(int code) { return {{"result", code}, {"text", ToUtf8(BridgeResultText(code))}}; }

std::string EventRowText(const EventRow& row) {
  return ToUtf8(row.time + L"  " + Pad(row.event, 5) + L"  " + row.description) + "\n";
}

json EventRowJson(const EventRow& row) {
  return {{"time", ToUtf8(row.time)}, {"event", ToUtf8(row.event)}, {"description", ToUtf8(row.description)}};
}

std::string PortsText(const std::vector<ComPortEntry>& ports) {
  std::string text;
  for (const auto& p : ports) text += ToUtf8(Pad(p.name, 6)) + "  " + p.device + "\n";
  return text;
}

json PortsJson(const std::vector<ComPortEntry>& ports) {
  json list = json::array();
  for (const auto& p : ports) list.push_back({{"name", ToUtf8(p.name)}, {"device", p.device}});
  return {{"ports", list}};
}
