/*
 * Moves write values into the modem record and reads back which setting groups a write must send.
 * ApplyWriteValues sets values and marks their groups, and PlanOfRecord reads the changed marks.
 * SendChangedGroups validates and writes through the client, and KnownValues returns the record's
 * known values as write values.
 */
#include "profile/write_plan.h"

void ApplyWriteValues(const WriteValues& values, ModemInfo& info) {
  if (values.channelMask) {
    info.m_channelList = *values.channelMask;
    info.MarkChannelListEdited();
  }
  if (values.panId) {
    info.m_panId = *values.panId;
    info.MarkPanIdEdited();
  }
  if (values.HasInterface()) {
    // Starts from the current interface so that settings not given keep their present values.
    ModemInterface settings = info.CurrentInterface();
    if (values.baudCode) settings.baud = *values.baudCode;
    if (values.parityCode) settings.parity = *values.parityCode;
    if (values.stopBitsCode) settings.stopBits = *values.stopBitsCode;
    if (values.dataBitsCode) settings.dataBits = *values.dataBitsCode;
    if (values.timeoutMs) settings.timeout = *values.timeoutMs;
    info.SetCurrentInterface(settings);
    info.MarkPortSettingsEdited();
  }
}

WritePlan PlanOfRecord(const ModemInfo& info) {
  WritePlan plan;
  // Only a group whose state has the STATE_CHANGED bit enters the plan, paired as the modem's copy
  // and the record's value.
  if (info.m_channelListState & STATE_CHANGED)
    plan.channels = {static_cast<uint32_t>(info.m_deviceChannelList), static_cast<uint32_t>(info.m_channelList)};
  if (info.m_panIdState & STATE_CHANGED) plan.panId = {info.m_devicePanId, info.m_panId};
  if (info.m_portSettingsState & STATE_CHANGED) plan.uart = {info.DeviceInterface(), info.CurrentInterface()};
  return plan;
}

WriteOutcome SendChangedGroups(ModemClient& client, const ModemInfo& info) {
  if (client.ValidateChanges() != 0) return WriteOutcome::INVALID_VALUE;
  // The plan is read before the write so that a non-zero result can be told apart: nothing changed
  // gives NOTHING_TO_SEND, anything else gives FAILED.
  const bool nothingChanged = PlanOfRecord(info).Empty();
  // With nothing changed the client sends nothing and says so itself.
  if (client.WriteChanges() == 0) return WriteOutcome::WRITTEN;
  return nothingChanged ? WriteOutcome::NOTHING_TO_SEND : WriteOutcome::FAILED;
}

WriteValues KnownValues(const ModemInfo& info) {
  WriteValues values;
  auto known = [](std::optional<int32_t>& value, int32_t member) {
    // -1 marks an unknown value and leaves the optional empty.
    if (member != -1) value = member;
  };
  known(values.panId, info.m_panId);
  known(values.channelMask, info.m_channelList);
  known(values.baudCode, info.m_portBaud);
  known(values.parityCode, info.m_portParity);
  known(values.stopBitsCode, info.m_portStopBits);
  known(values.dataBitsCode, info.m_portDataBits);
  known(values.timeoutMs, info.m_portTimeout);
  return values;
}
