// The connection choices and the port list against the real registry. Runs under Wine only:
// it rewrites HKLM\SOFTWARE\Tavrelo\veskConfig and HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, which
// belong to the user on a real Windows machine.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/com_name_map.h"
#include "serial/serial_texts.h"
#include "settings/connection_settings.h"
#include "settings/registry.h"
#include "settings/settings_texts.h"

namespace {

// Wine is recognised by ntdll exporting wine_get_version; a Windows ntdll lacks that export.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// One value as the registry holds it.
struct RawValue {
  // REG_NONE with no bytes is also what a failed read returns.
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
  bool operator==(const RawValue&) const = default;
};

// Reads a value under HKLM as raw bytes, without expanding environment strings. A read that fails,
// including one that needs more than 256 bytes, gives the empty RawValue.
RawValue ReadRaw(const wchar_t* key, const wchar_t* name) {
  RawValue value;
  std::vector<uint8_t> buffer(256);
  DWORD size = static_cast<DWORD>(buffer.size());
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, buffer.data(), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  // After the call, size holds the number of bytes actually written.
  value.bytes.assign(buffer.begin(), buffer.begin() + size);
  return value;
}

// The SERIALCOMM values of the prefix, saved at the start and put back at the end.
class SerialCommKey {
 public:
  // Opens or creates SERIALCOMM as a volatile key, saves the values already there, then clears
  // them so each test sees only the entries it sets.
  SerialCommKey() {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, SERIALCOMM_KEY_PATH, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &m_key, nullptr);
    m_saved = Values();
    Clear();
  }
  // Removes the test's entries and puts back the saved ones, so the machine's map outlives the
  // test.
  ~SerialCommKey() {
    Clear();
    for (const auto& [name, data] : m_saved) Set(name, data);
    RegCloseKey(m_key);
  }
  bool Valid() const { return m_key != nullptr; }
  void Set(const std::wstring& name, const std::wstring& data) {
    RegSetValueExW(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> Values() const {
    std::vector<std::pair<std::wstring, std::wstring>> values;
    for (DWORD index = 0;; ++index) {
      wchar_t name[256];
      wchar_t data[256] = {};
      DWORD nameLength = 256;
      // One wchar_t is held back from the zero-filled buffer, so the data always ends in a zero
      // when read as a wstring.
      DWORD dataBytes = sizeof data - sizeof(wchar_t);
      DWORD type = 0;
      // Enumeration stops at the first index RegEnumValueW does not return ERROR_SUCCESS for,
      // whether the list is exhausted or a name or data does not fit.
      if (RegEnumValueW(m_key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes) !=
          ERROR_SUCCESS) {
        break;
      }
      values.emplace_back(std::wstring(name, nameLength), std::wstring(data));
    }
    return values;
  }
  void Clear() {
    // Values() takes its snapshot before any deletion, so deleting does not shift the indexes
    // being enumerated.
    for (const auto& value : Values()) RegDeleteValueW(m_key, value.first.c_str());
  }

  // Stays null when RegCreateKeyExW fails; Valid() reports this.
  HKEY m_key = nullptr;
  std::vector<std::pair<std::wstring, std::wstring>> m_saved;
};

struct WineRegistryTest : ::testing::Test {
  // Outside Wine the test is skipped before anything is changed. Otherwise the settings key is
  // deleted so every test starts without it.
  void SetUp() override {
    if (!UnderWine()) GTEST_SKIP() << "changes the machine's registry: runs under Wine only";
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH);
  }
  void TearDown() override {
    if (UnderWine()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, SETTINGS_KEY_PATH);
  }
  // Built when the fixture is constructed, before SetUp runs.
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
};

void Store(Registry& registry, ConnectionList which, std::vector<std::wstring> items, int selection) {
  VectorComboList list(std::move(items));
  list.SetSelection(selection);
  EXPECT_TRUE(StoreConnectionChoice(registry, which, list));
}

std::vector<std::wstring> Items(const auto& fixed) { return {fixed.begin(), fixed.end()}; }

// For each case all five choices are stored, the raw registry bytes are checked, and the choice is
// loaded back. The port is REG_SZ holding the ASCII letters and then zeros, twice the character
// count in all. For example, COM12 takes 5 letters and 5 zeros, 10 bytes.
TEST_F(WineRegistryTest, EveryChoiceIsStoredInTheExactFormatAndRestored) {
  struct Case {
    const wchar_t* port;
    int speed, parity, stopBits, dataBits;
    std::vector<uint8_t> portBytes;
    LineSettings line;
  };
  const Case cases[] = {
      {L"COM3", 7, 0, 0, 0, {0x43, 0x4F, 0x4D, 0x33, 0, 0, 0, 0}, {115200, Parity::NONE, 8, StopBits::ONE}},
      {L"COM12", 0, 2, 1, 1, {0x43, 0x4F, 0x4D, 0x31, 0x32, 0, 0, 0, 0, 0}, {1200, Parity::ODD, 9, StopBits::TWO}},
      {L"COM5", 4, 1, 0, 0, {0x43, 0x4F, 0x4D, 0x35, 0, 0, 0, 0}, {14400, Parity::EVEN, 8, StopBits::ONE}},
  };
  SerialCommKey serialComm;
  ASSERT_TRUE(serialComm.Valid());
  // Each port must be in SERIALCOMM to be loaded back as the chosen port.
  for (const wchar_t* port : {L"COM3", L"COM5", L"COM12"}) serialComm.Set(std::wstring(L"\\Device\\Test") + port, port);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Store(*registry, ConnectionList::PORT, {L"COM3", L"COM5", L"COM12"},
          c.port == std::wstring(L"COM3")   ? 0
          : c.port == std::wstring(L"COM5") ? 1
                                            : 2);
    Store(*registry, ConnectionList::SPEED, Items(SPEED_LIST_ITEMS), c.speed);
    Store(*registry, ConnectionList::PARITY, Items(PARITY_LIST_ITEMS), c.parity);
    Store(*registry, ConnectionList::STOP_BITS, Items(STOP_BITS_LIST_ITEMS), c.stopBits);
    Store(*registry, ConnectionList::DATA_BITS, Items(DATA_BITS_LIST_ITEMS), c.dataBits);

    EXPECT_EQ(ReadRaw(SETTINGS_KEY_PATH, VALUE_LAST_COM_PORT), (RawValue{REG_SZ, c.portBytes}));
    // DWORDs are little-endian, so an index v under 256 is the byte v followed by three zeros.
    auto dword = [](int v) { return RawValue{REG_DWORD, {static_cast<uint8_t>(v), 0, 0, 0}}; };
    EXPECT_EQ(ReadRaw(SETTINGS_KEY_PATH, VALUE_LAST_COM_SPEED), dword(c.speed));
    EXPECT_EQ(ReadRaw(SETTINGS_KEY_PATH, VALUE_LAST_COM_PARITY), dword(c.parity));
    EXPECT_EQ(ReadRaw(SETTINGS_KEY_PATH, VALUE_LAST_COM_BSTOP), dword(c.stopBits));
    EXPECT_EQ(ReadRaw(SETTINGS_KEY_PATH, VALUE_LAST_COM_BDATA), dword(c.dataBits));

    const ConnectionChoice choice = LoadConnectionChoice(*registry);
    EXPECT_EQ(choice.portName, c.port);
    EXPECT_EQ(choice.speedIndex, c.speed);
    EXPECT_EQ(choice.parityIndex, c.parity);
    EXPECT_EQ(choice.stopBitsIndex, c.stopBits);
    EXPECT_EQ(choice.dataBitsIndex, c.dataBits);
    // The indexes decide the line: speed 0, 4 and 7 give 1200, 14400 and 115200; parity 0, 1 and 2
    // give NONE, EVEN and ODD; stop-bits index 1 gives TWO; data-bits index 1 gives 9.
    EXPECT_EQ(choice.line, c.line);
  }
}

TEST_F(WineRegistryTest, MissingKeyGivesTheDefaults) {
  const ConnectionChoice choice = LoadConnectionChoice(*registry);
  EXPECT_EQ(choice.speedIndex, 7);
  EXPECT_EQ(choice.parityIndex, 0);
  EXPECT_EQ(choice.line, (LineSettings{115200, Parity::NONE, 8, StopBits::ONE}));
}

// The port list keeps COM1, COM2, COM3 and COM10 in numeric order, so COM10 comes after COM3. It
// leaves out COM0, COMX, COM255, the second COM3, and the COM7 whose value name is 60 characters.
// COM2 is selected, at index 1.
TEST_F(WineRegistryTest, PortsComeFromSerialCommInNumericOrder) {
  SerialCommKey serialComm;
  ASSERT_TRUE(serialComm.Valid());
  serialComm.Set(L"\\Device\\Serial10", L"COM10");
  serialComm.Set(L"\\Device\\Serial2", L"COM2");
  serialComm.Set(L"\\Device\\Serial1", L"COM1");
  serialComm.Set(L"\\Device\\Serial3", L"COM3");
  serialComm.Set(L"\\Device\\Serial3b", L"COM3");
  serialComm.Set(L"\\Device\\Serial0", L"COM0");
  serialComm.Set(L"\\Device\\Serial255", L"COM255");
  serialComm.Set(L"\\Device\\SerialX", L"COMX");
  serialComm.Set(std::wstring(60, L'n'), L"COM7");  // name longer than the 40-character buffer

  VectorComboList list;
  FillPortList(*registry, list, L"COM2");
  EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"COM1", L"COM2", L"COM3", L"COM10"}));
  EXPECT_EQ(list.Selection(), 1);

  // veskctl's list of ports: every entry in COM number order, devices as Windows names them.
  std::vector<std::wstring> numbered;
  // The full port list returns all nine entries, including the duplicate, the long-named COM7,
  // COM0 and COMX; the numbered ones are in COM number order.
  const std::vector<ComPortEntry> ports = ListComPorts();
  EXPECT_EQ(ports.size(), 9u);
  for (const ComPortEntry& port : ports) {
    if (port.name != L"COM0" && port.name != L"COMX") numbered.push_back(port.name);
  }
  EXPECT_EQ(numbered, (std::vector<std::wstring>{L"COM1", L"COM2", L"COM3", L"COM3", L"COM7", L"COM10", L"COM255"}));
  EXPECT_EQ(ResolvePortName(L"COM3"), std::optional<std::string>("\\\\.\\COM3"));
}

}  // namespace
