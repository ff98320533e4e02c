// The network ports typed into the port list, stored beside the connection choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_registry.h"
#include "settings/connection_settings.h"
#include "settings/remote_port_choices.h"
#include "settings/settings_texts.h"

namespace {

const RegValue* Find(MemoryRegistry& registry, const std::wstring& name) {
  for (const RegValue& value : registry.m_keys[SETTINGS_KEY_PATH])
    if (value.name == name) return &value;
  return nullptr;
}

TEST(RemotePortChoicesTest, MultiSzDataIsEachNameWithItsZeroAndOneMore) {
  EXPECT_EQ(MultiSzData({L"a", L"bc"}), (std::vector<uint8_t>{'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0, 0, 0}));
  EXPECT_EQ(MultiSzData({}), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(MultiSzNames(MultiSzData({L"a", L"bc"})), (std::vector<std::wstring>{L"a", L"bc"}));
  // Empty names are skipped, a last name without its zero is kept, an odd last byte is dropped.
  EXPECT_EQ(MultiSzNames({'a', 0, 0, 0, 0, 0, 'b', 0, 0}), (std::vector<std::wstring>{L"a", L"b"}));
}

// Each choice moves to the front; the list holds eight, the oldest drops out; the COM port's
// values are never written.
TEST(RemotePortChoicesTest, ChoicesMostRecentFirstAtMostEight) {
  MemoryRegistry registry;
  for (int i = 1; i <= 9; ++i)
    ASSERT_TRUE(StoreRemotePortChoice(registry, L"tcp://10.0.0." + std::to_wstring(i) + L":4001"));
  ASSERT_TRUE(StoreRemotePortChoice(registry, L"tcp://10.0.0.5:4001"));
  const RemotePortChoices choices = LoadRemotePortChoices(registry);
  EXPECT_EQ(choices.used,
            (std::vector<std::wstring>{L"tcp://10.0.0.5:4001", L"tcp://10.0.0.9:4001", L"tcp://10.0.0.8:4001",
                                       L"tcp://10.0.0.7:4001", L"tcp://10.0.0.6:4001", L"tcp://10.0.0.4:4001",
                                       L"tcp://10.0.0.3:4001", L"tcp://10.0.0.2:4001"}));
  EXPECT_EQ(choices.last, L"tcp://10.0.0.5:4001");
  ASSERT_NE(Find(registry, VALUE_REMOTE_PORTS), nullptr);
  EXPECT_EQ(Find(registry, VALUE_REMOTE_PORTS)->type, REGTYPE_MULTI_SZ);
  EXPECT_EQ(*Find(registry, VALUE_LAST_REMOTE_PORT),
            (RegValue{VALUE_LAST_REMOTE_PORT, REGTYPE_SZ, SzData(L"tcp://10.0.0.5:4001")}));
  EXPECT_EQ(registry.m_keys[SETTINGS_KEY_PATH].size(), 2u);
}

// A COM port chosen afterwards clears the last network choice and keeps the list; with no
// network choice stored it writes nothing.
TEST(RemotePortChoicesTest, ComPortChosenClearsTheLastNetworkChoice) {
  MemoryRegistry registry;
  EXPECT_TRUE(ClearLastRemotePort(registry));
  EXPECT_TRUE(registry.m_keys.empty());
  ASSERT_TRUE(StoreRemotePortChoice(registry, L"rfc2217://[::1]:2217"));
  ASSERT_TRUE(ClearLastRemotePort(registry));
  const RemotePortChoices choices = LoadRemotePortChoices(registry);
  EXPECT_EQ(choices.used, std::vector<std::wstring>{L"rfc2217://[::1]:2217"});
  EXPECT_EQ(choices.last, L"");
}

// Malformed names are neither stored nor offered; a stored list is read up to eight names.
TEST(RemotePortChoicesTest, MalformedNamesNeitherStoredNorRead) {
  MemoryRegistry registry;
  for (const wchar_t* name : {L"rfc2217://:2217", L"tcp://host", L"tcp://host:0", L"ftp://host:21", L"COM3", L""})
    EXPECT_FALSE(StoreRemotePortChoice(registry, name)) << name;
  EXPECT_TRUE(registry.m_keys.empty());
  registry.m_keys[SETTINGS_KEY_PATH] = {
      {VALUE_REMOTE_PORTS, REGTYPE_MULTI_SZ,
       MultiSzData({L"COM3", L"tcp://a:1", L"tcp://b:99999", L"tcp://a:1", L"rfc2217://c:2"})},
      {VALUE_LAST_REMOTE_PORT, REGTYPE_SZ, SzData(L"tcp://b:99999")}};
  const RemotePortChoices choices = LoadRemotePortChoices(registry);
  EXPECT_EQ(choices.used, (std::vector<std::wstring>{L"tcp://a:1", L"rfc2217://c:2"}));
  EXPECT_EQ(choices.last, L"");
}

// veskctl's stored choice: the network port when one was chosen after the COM port.
TEST(RemotePortChoicesTest, LoadConnectionChoicePrefersTheLastNetworkPort) {
  MemoryRegistry registry;
  registry.AddSerialComm(L"\\Device\\Serial0", L"COM4");
  registry.m_keys[SETTINGS_KEY_PATH] = {{VALUE_LAST_COM_PORT, REGTYPE_SZ, StoredPortData(L"COM4")}};
  EXPECT_EQ(LoadConnectionChoice(registry).portName, L"COM4");
  ASSERT_TRUE(StoreRemotePortChoice(registry, L"tcp://cabinet-7:4001"));
  EXPECT_EQ(LoadConnectionChoice(registry).portName, L"tcp://cabinet-7:4001");
  ASSERT_TRUE(ClearLastRemotePort(registry));
  EXPECT_EQ(LoadConnectionChoice(registry).portName, L"COM4");
  // The COM port's value was never touched.
  EXPECT_EQ(*Find(registry, VALUE_LAST_COM_PORT), (RegValue{VALUE_LAST_COM_PORT, REGTYPE_SZ, StoredPortData(L"COM4")}));
}

}  // namespace
