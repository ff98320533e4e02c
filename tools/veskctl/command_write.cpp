// write: the modem's settings read, the given values applied, the changed groups written and
// saved; with --dry-run only the changes shown.
#include <cstdio>

#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "interface_text.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "probe.h"
#include "modem/channel_mask.h"
#include "profile/profile_values.h"
#include "protocol/code_texts.h"

using nlohmann::json;

namespace {

// The groups a write changes, as JSON ({"panId": {"from":..,"to":..}, ...}) and as text lines.
void DescribeChanges(const ModemInfo& info, json* changes, std::string* text) {
  *changes = json::object();
  auto line = [&](const wchar_t* label, const std::string& from, const std::string& to) {
    *text += ToUtf8(label) + ": " + from + " -> " + to + "\n";
  };
  auto hex4 = [](int32_t v) {
    char t[8];
    std::snprintf(t, sizeof t, "%04x", static_cast<unsigned>(v) & 0xFFFF);
    return std::string(t);
  };
  if (info.m_channelListState & STATE_CHANGED) {
    const auto from = static_cast<uint32_t>(info.m_deviceChannelList), to = static_cast<uint32_t>(info.m_channelList);
    (*changes)["channels"] = {{"from", ChannelsOfMask(from)}, {"to", ChannelsOfMask(to)}};
    line(ctl_texts::LABEL_CHANNELS, ChannelListText(from), ChannelListText(to));
  }
  if (info.m_panIdState & STATE_CHANGED) {
    (*changes)["panId"] = {{"from", hex4(info.m_devicePanId)}, {"to", hex4(info.m_panId)}};
    line(ctl_texts::LABEL_PAN_ID, hex4(info.m_devicePanId), hex4(info.m_panId));
  }
  if (info.m_portSettingsState & STATE_CHANGED) {
    (*changes)["uart"] = {{"from", UartJson(info.m_devicePortBaud, info.m_devicePortParity, info.m_devicePortStopBits,
                                            info.m_devicePortDataBits, info.m_devicePortTimeout)},
                          {"to", UartJson(info.m_portBaud, info.m_portParity, info.m_portStopBits, info.m_portDataBits,
                                          info.m_portTimeout)}};
    line(ctl_texts::LABEL_INTERFACE,
         UartText(info.m_devicePortBaud, info.m_devicePortParity, info.m_devicePortStopBits, info.m_devicePortDataBits,
                  info.m_devicePortTimeout),
         UartText(info.m_portBaud, info.m_portParity, info.m_portStopBits, info.m_portDataBits, info.m_portTimeout));
  }
}

void ApplyWriteValues(const WriteValues& v, ModemInfo& info) {
  // The values go into the record the way the form's edits do: value first, then the mark.
  if (v.channelMask) {
    info.m_channelList = *v.channelMask;
    info.MarkChannelListEdited();
  }
  if (v.panId) {
    info.m_panId = *v.panId;
    info.MarkPanIdEdited();
  }
  if (v.HasInterface()) {
    if (v.baudCode) info.m_portBaud = *v.baudCode;
    if (v.parityCode) info.m_portParity = *v.parityCode;
    if (v.stopBitsCode) info.m_portStopBits = *v.stopBitsCode;
    if (v.dataBitsCode) info.m_portDataBits = *v.dataBitsCode;
    if (v.timeoutMs) info.m_portTimeout = *v.timeoutMs;
    info.MarkPortSettingsEdited();
  }
}

}  // namespace

PortOutcome RunWrite(ModemRun& m) {
  ModemClient& client = m.client;
  ModemInfo& info = m.info;
  StreamStatusLine& status = m.status;
  const CtlRequest& request = m.run.request;
  PortOutcome o;
  o.object["dryRun"] = request.dryRun;
  o.object["changed"] = false;
  if (client.ReadDeviceInfo() != 0) {
    o.object["serialNumber"] = info.m_serialNumber.empty() ? json(nullptr) : json(ToUtf8(info.m_serialNumber));
    o.error = ModemFailure(status, client);
    return o;
  }
  o.object["serialNumber"] = ToUtf8(info.m_serialNumber);
  const WriteValues& v = request.write;
  if (v.profileSerial && *v.profileSerial != info.m_serialNumber && !request.anyModem) {
    const std::wstring text = ctl_texts::WRONG_MODEM_PREFIX + *v.profileSerial + ctl_texts::WRONG_MODEM_MIDDLE +
                              info.m_serialNumber + ctl_texts::WRONG_MODEM_SUFFIX;
    status.SetText(text);
    o.error = CtlError{"wrong_modem", text, EXIT_FAILED, {}};
    return o;
  }
  ApplyWriteValues(v, info);
  json changes;
  DescribeChanges(info, &changes, &o.text);
  o.object["changes"] = changes;
  if (request.dryRun) {
    status.SetText(changes.empty() ? ctl_texts::DRY_RUN_NO_CHANGES : ctl_texts::DRY_RUN_NOTHING_SENT);
    return o;
  }
  if (client.ValidateChanges() != 0) {
    o.error = CtlError{"invalid_value", status.Last(), EXIT_FAILED, {}};
    return o;
  }
  if (changes.empty()) {
    // The modem holds these values already: the plan says so and sends nothing. Running the
    // same provisioning twice is no failure. The client's own pass over the unchanged form
    // sends nothing either; its result says only that.
    (void)client.WriteChanges();
    return o;
  }
  if (client.WriteChanges() != 0) {
    o.error = ModemFailure(status, client);
    return o;
  }
  client.SetStatus(operation_texts::WRITE_DONE);
  o.object["changed"] = true;
  if (changes.contains("uart")) {
    const std::vector<uint8_t> codes{static_cast<uint8_t>(info.m_portBaud), static_cast<uint8_t>(info.m_portDataBits),
                                     static_cast<uint8_t>(info.m_portParity),
                                     static_cast<uint8_t>(info.m_portStopBits)};
    if (auto line = LineSettingsOfModemCodes(codes)) {
      json reach = LineSettingsJson(*line);
      reach["options"] = LineOptions(*line);
      o.object["reach"] = reach;
      o.text += ToUtf8(ctl_texts::LABEL_REACH) + ": " + LineOptions(*line) + "\n";
    }
  }
  return o;
}
