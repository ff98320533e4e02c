#include <gtest/gtest.h>

#include "modem/modem_info.h"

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

TEST(ModemInfoTest, EditBeforeAnyReadIsChangedOnly) {
  ModemInfo info;
  info.m_portBaud = 8;  // the other four interface settings still hold -1
  info.MarkPortSettingsEdited();
  EXPECT_EQ(info.m_portSettingsState, STATE_CHANGED);

  info.m_channelList = -1;  // equal to the unknown device copy, but never read
  info.MarkChannelListEdited();
  EXPECT_EQ(info.m_channelListState, STATE_CHANGED);
}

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
