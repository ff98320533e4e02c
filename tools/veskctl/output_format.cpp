/*
 * Turns modem records, router tables, events, line settings and port listings into veskctl's two
 * output forms: UTF-8 text lines and nlohmann JSON objects. Text is built as wide strings, so
 * columns are padded by character count, and converted to UTF-8 at the end. In JSON, a value the
 * modem did not give becomes null: -1 fields, negative codes, empty strings (through
 * JsonTextOrNull) and counts that are not plain digits. JsonHead and ErrorJson give the parts that
 * FinishPortOutcome puts around each command's object.
 */
#include "output_format.h"

#include <cstdio>

#include "core/text_convert.h"
#include "ctl_texts.h"
#include "modem/modem_texts.h"
#include "protocol/interface_codes.h"
#include "protocol/code_texts.h"
#include "protocol/protocol_texts.h"
#include "profile/profile_json.h"
#include "value_parsing.h"

using nlohmann::json;

namespace {

// A count the modem gives as "%02d" or "---" (no value): the number, or null.
json CountOrNull(const std::wstring& text) {
  // Only one to three decimal digits pass: "07" gives 7, while "---", "" or "1234" give null. The
  // three-digit cap keeps std::stoi far from int overflow, so it cannot throw here.
  if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos || text.size() > 3) return nullptr;
  return std::stoi(text);
}

// Gathers "label: value\n" lines already in UTF-8. An empty value is printed as
// ctl_texts::NOT_OBTAINED, so a missing reading never leaves a bare label.
class Lines {
 public:
  void Add(const wchar_t* label, const std::wstring& value) {
    m_text += ToUtf8(label) + ": " + ToUtf8(value.empty() ? ctl_texts::NOT_OBTAINED : value) + "\n";
  }
  // The UTF-8 overload goes through the wide one, so the empty-value rule applies to both.
  void Add(const wchar_t* label, const std::string& value) { Add(label, FromUtf8(value)); }
  std::string Text() const { return m_text; }

 private:
  std::string m_text;
};

// An unknown code gives an empty string, which Lines then shows as not obtained.
std::wstring CodeText(std::span<const PortCodeChoice> choices, int32_t code) {
  const PortCodeChoice* choice = FindPortCode(choices, code);
  return choice ? choice->text : L"";
}

// Pads a column to `width` characters (not bytes: the captions are Cyrillic).
std::wstring Pad(const std::wstring& text, size_t width) {
  // Text at or beyond the width is returned uncut, so a long value pushes the later columns right.
  // For example, Pad(L"AB", 5) gives "AB   ".
  return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}

// Every parity other than EVEN and ODD is named "none".
const char* ParityOptionName(Parity parity) {
  return parity == Parity::EVEN ? "even" : parity == Parity::ODD ? "odd" : "none";
}

}  // namespace

json JsonHead(const std::string& command, bool ok, const std::optional<std::wstring>& port) {
  // An empty command name becomes JSON null. "port" is added only when given, so portless results
  // have no such key rather than a null one.
  json j = {{"schema", JSON_SCHEMA_VERSION}, {"command", command.empty() ? json(nullptr) : json(command)}, {"ok", ok}};
  if (port) j["port"] = ToUtf8(*port);
  return j;
}

json ErrorJson(const CtlError& error) {
  json j = {{"code", error.code}, {"text", ToUtf8(error.text)}, {"exit", error.exit}};
  if (!error.hint.empty()) j["hint"] = error.hint;
  return j;
}

std::string DeviceInfoText(const ModemInfo& info) {
  Lines lines;
  lines.Add(ctl_texts::LABEL_SERIAL_NUMBER, info.m_serialNumber);
  lines.Add(ctl_texts::LABEL_MAC_ADDRESS, info.m_macAddress);
  lines.Add(ctl_texts::LABEL_DEVICE_MODE, std::wstring(DeviceModeText(info.m_deviceMode)));
  lines.Add(ctl_texts::LABEL_SOFTWARE_VERSION, info.m_softwareVersion);
  lines.Add(ctl_texts::LABEL_HARDWARE_VERSION, info.m_hardwareVersion);
  lines.Add(ctl_texts::LABEL_TYPE, info.m_typeDesignation);
  // -1 marks a field that was not read; the empty string makes Lines print the not-obtained text.
  // The channel list and the timeout below follow the same rule.
  lines.Add(ctl_texts::LABEL_PAN_ID, info.m_panId == -1 ? std::string() : HexWord(info.m_panId));
  lines.Add(ctl_texts::LABEL_CHANNELS,
            info.m_channelList == -1 ? std::string() : ChannelListText(static_cast<uint32_t>(info.m_channelList)));
  lines.Add(ctl_texts::LABEL_BAUD, CodeText(PORT_BAUD_CHOICES, info.m_portBaud));
  lines.Add(ctl_texts::LABEL_PARITY, CodeText(PORT_PARITY_CHOICES, info.m_portParity));
  lines.Add(ctl_texts::LABEL_STOP_BITS, CodeText(PORT_STOP_BITS_CHOICES, info.m_portStopBits));
  lines.Add(ctl_texts::LABEL_DATA_BITS, CodeText(PORT_DATA_BITS_CHOICES, info.m_portDataBits));
  lines.Add(ctl_texts::LABEL_TIMEOUT, info.m_portTimeout == -1 ? std::string() : std::to_string(info.m_portTimeout));
  std::string text = lines.Text();
  // Events go in a separate Lines and only when present, so a missing event leaves no line at all
  // instead of a not-obtained line.
  Lines events;
  if (!info.m_lastStartEvent.empty()) events.Add(ctl_texts::LABEL_LAST_START, info.m_lastStartEvent);
  if (!info.m_lastErrorEvent.empty()) events.Add(ctl_texts::LABEL_LAST_ERROR, info.m_lastErrorEvent);
  return text + events.Text();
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
  // The black list entries as HexWord texts joined by single spaces.
  std::string blackList;
  for (int32_t entry : info.m_blackList) {
    if (!blackList.empty()) blackList += ' ';
    blackList += HexWord(entry);
  }
  // An empty black list that was read is shown as empty, not as "not obtained".
  if (complete && blackList.empty()) return lines.Text() + ToUtf8(ctl_texts::LABEL_BLACK_LIST) + ":\n";
  // Reached with a non-empty list, or when the reads were incomplete. In the incomplete case the
  // empty string yields the not-obtained text, whatever entries the record holds.
  lines.Add(ctl_texts::LABEL_BLACK_LIST, complete ? blackList : std::string());
  return lines.Text();
}

json NetworkStateJson(const ModemInfo& info, bool complete) {
  json j;
  j["currentChannel"] = CountOrNull(info.m_currentChannel);
  j["networkStatus"] = JsonTextOrNull(info.m_networkStatus);
  // A negative status code means unknown and becomes null.
  j["networkStatusCode"] = info.m_networkStatusCode < 0 ? json(nullptr) : json(info.m_networkStatusCode);
  j["networkAddress"] = JsonTextOrNull(info.m_networkAddress);
  j["parentAddress"] = JsonTextOrNull(info.m_parentAddress);
  j["parentMac"] = JsonTextOrNull(info.m_parentMac);
  j["coordinatorMac"] = JsonTextOrNull(info.m_coordinatorMac);
  j["neighbourCount"] = CountOrNull(info.m_neighbourCount);
  // A complete read gives an array, possibly empty; an incomplete one gives null, so a reader can
  // tell an empty list from an unknown one.
  if (complete) {
    j["blackList"] = json::array();
    for (int32_t entry : info.m_blackList) j["blackList"].push_back(HexWord(entry));
  } else {
    j["blackList"] = nullptr;
  }
  return j;
}

std::string RouterTableText(const std::vector<RouterEntry>& routers) {
  auto row = [](const std::wstring& sn, const std::wstring& mac, const std::wstring& did, const std::wstring& pid,
                const std::wstring& status) {
    // Columns are 11, 23, 12 and 14 characters wide, two spaces apart, and the status column is
    // left unpadded. The header row goes through the same lambda, so the captions line up with the
    // values.
    return ToUtf8(Pad(sn, 11) + L"  " + Pad(mac, 23) + L"  " + Pad(did, 12) + L"  " + Pad(pid, 14) + L"  " + status) +
           "\n";
  };
  std::string text = row(ctl_texts::COLUMN_ROUTER_SN, ctl_texts::COLUMN_MAC, ctl_texts::COLUMN_ROUTER_DID,
                         ctl_texts::COLUMN_PARENT_PID, ctl_texts::COLUMN_STATUS);
  for (const auto& r : routers)
    text += row(r.m_serialNumber, r.m_macAddress, FromUtf8(HexWord(r.m_networkAddress)),
                FromUtf8(HexWord(r.m_parentAddress)), r.m_status);
  return text;
}

json RouterTableJson(const std::vector<RouterEntry>& routers) {
  json list = json::array();
  for (const auto& r : routers)
    list.push_back({{"serialNumber", ToUtf8(r.m_serialNumber)},
                    {"networkAddress", HexWord(r.m_networkAddress)},
                    {"parentAddress", HexWord(r.m_parentAddress)},
                    {"macAddress", ToUtf8(r.m_macAddress)},
                    {"status", ToUtf8(r.m_status)},
                    {"statusCode", r.m_statusCode < 0 ? json(nullptr) : json(r.m_statusCode)}});
  // Wrapped under "routers" so that FinishPortOutcome can merge it into the head object with
  // update.
  return {{"routers", list}};
}

json BridgeResultJson(int code) { return {{"result", code}, {"text", ToUtf8(BridgeResultText(code))}}; }

std::string EventText(const EventRecord& event) {
  const EventRowTexts row = EventRowTextsOf(event);
  // The kind is padded to five characters so that descriptions start in one column.
  return ToUtf8(row.time + L"  " + Pad(row.kind, 5) + L"  " + row.description) + "\n";
}

std::string LineSettingsText(const LineSettings& line) {
  // For example, 115200 baud, 8 data bits, even parity and one stop bit give "115200 8E1". Any
  // stop-bits value other than TWO is printed as "1".
  const char parity = line.parity == Parity::EVEN ? 'E' : line.parity == Parity::ODD ? 'O' : 'N';
  return std::to_string(line.baudRate) + " " + std::to_string(line.byteSize) + parity +
         (line.stopBits == StopBits::TWO ? "2" : "1");
}

std::string LineOptions(const LineSettings& line) {
  // The baud rate is always given; the other options appear only away from their defaults. For
  // example, 9600 baud, 7 data bits, odd parity and two stop bits give "-b 9600 --parity odd
  // --data-bits 7 --stop-bits 2".
  std::string options = "-b " + std::to_string(line.baudRate);
  if (line.parity != Parity::NONE) options += std::string(" --parity ") + ParityOptionName(line.parity);
  if (line.byteSize != 8) options += " --data-bits " + std::to_string(line.byteSize);
  if (line.stopBits == StopBits::TWO) options += " --stop-bits 2";
  return options;
}

json LineSettingsJson(const LineSettings& line) {
  return {{"baud", line.baudRate},
          {"parity", ParityOptionName(line.parity)},
          {"dataBits", line.byteSize},
          {"stopBits", line.stopBits == StopBits::TWO ? 2 : 1}};
}

std::string PortsText(const std::vector<PortListing>& ports) {
  std::string text;
  for (const auto& [p, d] : ports) {
    // Each row is the name padded to six characters, then the device path and an absent mark. A
    // USB device adds vendor:product, its manufacturer and product when known, and its labelled
    // serial. The by-id link comes last.
    std::string line = ToUtf8(Pad(p.name, 6)) + "  " + p.device;
    if (!p.present) line += "  " + ToUtf8(ctl_texts::LABEL_ABSENT);
    if (d.usb) {
      line += "  " + d.usb->vendorId + ":" + d.usb->productId;
      for (const std::string* part : {&d.usb->manufacturer, &d.usb->product})
        if (!part->empty()) line += " " + *part;
      if (!d.usb->serialNumber.empty()) {
        line += ' ';
        line += ToUtf8(ctl_texts::LABEL_USB_SERIAL) + " " + d.usb->serialNumber;
      }
    }
    if (!d.byId.empty()) line += "  " + d.byId;
    text += line + "\n";
  }
  return text;
}

json PortsJson(const std::vector<PortListing>& ports) {
  json list = json::array();
  for (const auto& [p, d] : ports) {
    // Stays null for a device with no USB details. Empty USB strings become null through
    // JsonTextOrNull.
    json usb = nullptr;
    if (d.usb) {
      usb = {{"vendorId", d.usb->vendorId},
             {"productId", d.usb->productId},
             {"manufacturer", JsonTextOrNull(d.usb->manufacturer)},
             {"product", JsonTextOrNull(d.usb->product)},
             {"serialNumber", JsonTextOrNull(d.usb->serialNumber)}};
    }
    list.push_back({{"name", ToUtf8(p.name)},
                    {"device", p.device},
                    {"present", p.present},
                    {"byId", JsonTextOrNull(d.byId)},
                    {"usb", usb}});
  }
  return {{"ports", list}};
}
