/*
 * Checks the modem record's reset, a router row's defaults, and the state bits of the three
 * editable groups: interface settings, PAN ID and channel list. Each group keeps the edited values
 * beside the device's copy, plus a state made of STATE_KNOWN and STATE_CHANGED. Its Mark*Edited
 * method compares the two after an edit. Once the group is known, any difference adds
 * STATE_CHANGED and full equality removes it. A group never read becomes STATE_CHANGED alone,
 * whatever the values. The tests assign fields first and then call the mark method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/channel_mask.h"
#include "modem/modem_info.h"

// Reset returns the strings to empty like a fresh record, empties the lists, puts unread numbers
// back to -1 and clears every state bit.
TEST(ModemInfoTest, ResetEmptiesEverything) {
  ModemInfo info;
  info.m_serialNumber = L"123456789";
  info.m_neighbourCount = L"03";
  info.m_lastErrorEvent = L"x";
  info.m_blackList = {1, 2};
  info.m_routerTable.emplace_back();
  info.m_channelList = 0x800;
  info.m_devicePortTimeout = 10;
  info.m_panIdState = STATE_KNOWN | STATE_CHANGED;
  info.Reset();

  const ModemInfo fresh;
  for (const auto& [a, b] :
       {std::pair{info.m_serialNumber, fresh.m_serialNumber}, std::pair{info.m_neighbourCount, fresh.m_neighbourCount},
        std::pair{info.m_lastErrorEvent, fresh.m_lastErrorEvent}}) {
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.empty());
  }
  EXPECT_TRUE(info.m_blackList.empty());
  EXPECT_TRUE(info.m_routerTable.empty());
  EXPECT_EQ(info.m_channelList, -1);
  EXPECT_EQ(info.m_devicePortTimeout, -1);
  EXPECT_EQ(info.m_panIdState, 0);
}

// 0xFFFF stands for an address not yet read; a row with both addresses at 0xFFFF names itself as
// its parent.
TEST(ModemInfoTest, NewRouterEntryShowsNoAddresses) {
  const RouterEntry entry;
  EXPECT_EQ(entry.m_networkAddress, 0xFFFF);
  EXPECT_EQ(entry.m_parentAddress, 0xFFFF);
  EXPECT_TRUE(entry.m_serialNumber.empty());
}

TEST(ModemInfoTest, EditAwayAndBackLeavesTheGroupKnown) {
  ModemInfo info;
  info.m_panId = info.m_devicePanId = 0x1234;
  info.m_panIdState = STATE_KNOWN;

  info.m_panId = 0x4321;
  info.MarkPanIdEdited();
  EXPECT_EQ(info.m_panIdState, STATE_KNOWN | STATE_CHANGED);

  info.m_panId = 0x1234;
  info.MarkPanIdEdited();
  EXPECT_EQ(info.m_panIdState, STATE_KNOWN);
}

// Without STATE_KNOWN there is nothing to match. Baud 8 against the unread -1, and channel list -1
// against an equal unread -1, both give STATE_CHANGED alone.
TEST(ModemInfoTest, EditBeforeAnyReadIsChangedOnly) {
  ModemInfo info;
  info.m_portBaud = 8;  // the other four interface settings still hold -1
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_CHANGED);

  info.m_channelList = -1;  // equal to the unknown device copy, but never read
  info.MarkChannelListEdited();
  EXPECT_EQ(info.m_channelListState, STATE_CHANGED);
}

// Trace: baud 8 and then timeout 20 mark the group changed. Putting baud back to 128 keeps it
// changed, and only timeout 10 makes all five equal again.
TEST(ModemInfoTest, InterfaceSettingsReturnToKnownOnlyWhenAllFiveMatch) {
  ModemInfo info;
  info.m_portBaud = info.m_devicePortBaud = 128;
  info.m_portParity = info.m_devicePortParity = 1;
  info.m_portStopBits = info.m_devicePortStopBits = 1;
  info.m_portDataBits = info.m_devicePortDataBits = 1;
  info.m_portTimeout = info.m_devicePortTimeout = 10;
  info.m_portSettingsState = STATE_KNOWN;

  info.m_portBaud = 8;
  info.MarkPortSettingsEdited();
  info.m_portTimeout = 20;
  info.MarkPortSettingsEdited();
  info.m_portBaud = 128;
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN | STATE_CHANGED) << "time-out still differs";
  info.m_portTimeout = 10;
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_KNOWN);
}

namespace {

// A modem whose three editable groups have been read: every current value equals the modem's.
ModemInfo ReadModem() {
  ModemInfo info;
  info.m_portBaud = info.m_devicePortBaud = 128;
  info.m_portDataBits = info.m_devicePortDataBits = 1;
  info.m_portParity = info.m_devicePortParity = 1;
  info.m_portStopBits = info.m_devicePortStopBits = 1;
  info.m_portTimeout = info.m_devicePortTimeout = 10;
  info.m_panId = info.m_devicePanId = 0x1A2B;
  info.m_channelList = info.m_deviceChannelList = static_cast<int32_t>(CHANNEL_MASK_ALL);
  // All three groups start known, so each edit below is measured against these read values.
  info.m_portSettingsState = info.m_panIdState = info.m_channelListState = STATE_KNOWN;
  return info;
}

// Member pointers name the field, its new value, its group's state and the mark method, so one
// loop drives every field through the same steps.
struct OneFieldEdit {
  std::string name;
  int32_t ModemInfo::*value;
  int32_t edited;
  int32_t ModemInfo::*state;
  void (ModemInfo::*mark)();
};

// Each edited value is one step away from ReadModem's (time-out 11 against 10, PAN ID 0x1A2A
// against 0x1A2B). Each channel edit clears just that channel's bit from the all-channels mask.
std::vector<OneFieldEdit> OneFieldEdits() {
  std::vector<OneFieldEdit> edits = {
      {"rate", &ModemInfo::m_portBaud, 8, &ModemInfo::m_portSettingsState, &ModemInfo::MarkPortSettingsEdited},
      {"data bits", &ModemInfo::m_portDataBits, 2, &ModemInfo::m_portSettingsState, &ModemInfo::MarkPortSettingsEdited},
      {"parity", &ModemInfo::m_portParity, 2, &ModemInfo::m_portSettingsState, &ModemInfo::MarkPortSettingsEdited},
      {"stop bits", &ModemInfo::m_portStopBits, 2, &ModemInfo::m_portSettingsState, &ModemInfo::MarkPortSettingsEdited},
      {"time-out", &ModemInfo::m_portTimeout, 11, &ModemInfo::m_portSettingsState, &ModemInfo::MarkPortSettingsEdited},
      {"PAN ID", &ModemInfo::m_panId, 0x1A2A, &ModemInfo::m_panIdState, &ModemInfo::MarkPanIdEdited},
  };
  for (int channel = 1; channel <= CHANNEL_COUNT; ++channel)
    edits.push_back({"channel " + std::to_string(channel), &ModemInfo::m_channelList,
                     static_cast<int32_t>(CHANNEL_MASK_ALL & ~ChannelBit(channel)), &ModemInfo::m_channelListState,
                     &ModemInfo::MarkChannelListEdited});
  return edits;
}

}  // namespace

// For each edit, a freshly read record changes one field. Its group must gain STATE_CHANGED, the
// other two must stay STATE_KNOWN, and putting the read value back must drop STATE_CHANGED.
TEST(ModemInfoTest, EachFieldAloneMakesItsGroupChangedAndBackKnown) {
  int32_t ModemInfo::*const states[] = {&ModemInfo::m_portSettingsState, &ModemInfo::m_panIdState,
                                        &ModemInfo::m_channelListState};
  for (const OneFieldEdit& e : OneFieldEdits()) {
    ModemInfo info = ReadModem();
    const int32_t read = info.*e.value;
    info.*e.value = e.edited;
    (info.*e.mark)();
    EXPECT_EQ(info.*e.state, STATE_KNOWN | STATE_CHANGED) << e.name;
    for (auto state : states)
      if (state != e.state) {
        EXPECT_EQ(info.*state, STATE_KNOWN) << e.name << ": another group moved";
      }

    info.*e.value = read;
    (info.*e.mark)();
    EXPECT_EQ(info.*e.state, STATE_KNOWN) << e.name;
  }
}
