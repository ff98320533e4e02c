// write: the modem's settings read, the given values applied, the changed groups written and
// saved; with --dry-run only the changes shown.
#include <cstdio>

#include "command_table.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "interface_text.h"
#include "modem/channel_mask.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "profile/profile_values.h"
#include "profile/write_plan.h"

using nlohmann::json;

namespace {

// Keeps the low 16 bits as four zero-padded lowercase hex digits: 0x1A2B gives "1a2b", and -1
// gives "ffff". Eight chars hold the four digits and the terminator.
std::string Hex4(int32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFF);
  return text;
}

// The plan as JSON ({"panId": {"from":..,"to":..}, ...}) and as text lines.
json DescribePlan(const WritePlan& plan, std::string* text) {
  // Only the groups the plan changes get a key and a text line, so an empty plan gives {} and no
  // text.
  json changes = json::object();
  auto line = [&](const wchar_t* label, const std::string& from, const std::string& to) {
    *text += ToUtf8(label) + ": " + from + " -> " + to + "\n";
  };
  if (const auto& c = plan.channels) {
    changes["channels"] = {{"from", ChannelsOfMask(c->from)}, {"to", ChannelsOfMask(c->to)}};
    line(ctl_texts::LABEL_CHANNELS, ChannelListText(c->from), ChannelListText(c->to));
  }
  if (const auto& c = plan.panId) {
    changes["panId"] = {{"from", Hex4(c->from)}, {"to", Hex4(c->to)}};
    line(ctl_texts::LABEL_PAN_ID, Hex4(c->from), Hex4(c->to));
  }
  if (const auto& c = plan.uart) {
    changes["uart"] = {{"from", UartJson(c->from)}, {"to", UartJson(c->to)}};
    line(ctl_texts::LABEL_INTERFACE, UartText(c->from), UartText(c->to));
  }
  return changes;
}

}  // namespace

// Reads the modem first, checks the profile's serial against it, applies the values to the record
// read, plans from that record, and sends only the changed groups. `o.text` holds the change lines
// even on a dry run.
PortOutcome RunWrite(ModemRun& m) {
  ModemClient& client = m.client;
  ModemInfo& info = m.info;
  StreamStatusLine& status = m.status;
  const CtlRequest& request = m.run.request;
  PortOutcome o;
  o.object["dryRun"] = request.dryRun;
  o.object["changed"] = false;
  if (client.ReadDeviceInfo() != 0) {
    // A failed read reports the serial as null when none was read, and otherwise as far as it was
    // read.
    o.object["serialNumber"] = info.m_serialNumber.empty() ? json(nullptr) : json(ToUtf8(info.m_serialNumber));
    o.error = ModemFailure(status, client);
    return o;
  }
  o.object["serialNumber"] = ToUtf8(info.m_serialNumber);
  const WriteValues& v = request.write;
  // A profile made for another modem is refused unless --any-modem is given. Values with no
  // profile serial skip the check.
  if (v.profileSerial && *v.profileSerial != info.m_serialNumber && !request.anyModem) {
    const std::wstring text = ctl_texts::WRONG_MODEM_PREFIX + *v.profileSerial + ctl_texts::WRONG_MODEM_MIDDLE +
                              info.m_serialNumber + ctl_texts::WRONG_MODEM_SUFFIX;
    status.SetText(text);
    o.error = CtlError{"wrong_modem", text, EXIT_FAILED, {}};
    return o;
  }
  // The values change `info` in place. The plan is then taken from that record, so it sees the
  // read values next to the new ones.
  ApplyWriteValues(v, info);
  const WritePlan plan = PlanOfRecord(info);
  o.object["changes"] = DescribePlan(plan, &o.text);
  // A dry run returns before anything is sent, and "changed" stays false.
  if (request.dryRun) {
    status.SetText(plan.Empty() ? ctl_texts::DRY_RUN_NO_CHANGES : ctl_texts::DRY_RUN_NOTHING_SENT);
    return o;
  }
  switch (SendChangedGroups(client, info)) {
    // The error takes its text from the status line's latest text.
    case WriteOutcome::INVALID_VALUE: o.error = CtlError{"invalid_value", status.Last(), EXIT_FAILED, {}}; return o;
    // The modem holds these values already: nothing was sent. Running the same provisioning
    // twice is no failure.
    case WriteOutcome::NOTHING_TO_SEND: return o;
    case WriteOutcome::FAILED: o.error = ModemFailure(status, client); return o;
    case WriteOutcome::WRITTEN: break;
  }
  client.SetStatus(operation_texts::WRITE_DONE);
  o.object["changed"] = true;
  // After an interface change, the line settings that reach the modem afterwards are reported
  // under "reach". This happens only when the new interface maps to line settings.
  if (plan.uart) {
    if (auto line = LineSettingsOfInterface(plan.uart->to)) {
      json reach = LineSettingsJson(*line);
      reach["options"] = LineOptions(*line);
      o.object["reach"] = reach;
      o.text += ToUtf8(ctl_texts::LABEL_REACH) + ": " + LineOptions(*line) + "\n";
    }
  }
  return o;
}
