/*
 * Exercises connection settings against a MemoryRegistry: restoring port and line lists from the
 * SERIALCOMM and settings keys, the fixed list items, the stored port byte format, storing one
 * list's choice, and turning list indexes into LineSettings. Each restore case fills only the keys
 * it asks for, puts the fixed items into five VectorComboList objects through ConnectionLists,
 * adds a selected stale port item, then restores. The store tests go the other way, from one
 * selected list to a single settings value, and check m_createdKeys to see whether the settings
 * key had to be created.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "memory_registry.h"
#include "serial/serial_texts.h"
#include "settings/connection_settings.h"
#include "settings/settings_texts.h"

namespace {

// Refs passes the five lists in the order port, speed, parity, stop bits, data bits, and
// Selections reads them back in that same order, matching RestoreCase::expectedSelection.
struct Lists {
  VectorComboList port, speed, parity, stopBits, dataBits;
  ConnectionLists Refs() { return {port, speed, parity, stopBits, dataBits}; }
  std::array<int, 5> Selections() const {
    return {port.Selection(), speed.Selection(), parity.Selection(), stopBits.Selection(), dataBits.Selection()};
  }
};

// The port name is the string data and the device name is the value name; every entry shares the
// default name unless one is given, which is how the duplicate and oversized-name cases are built.
RegValue Entry(const std::wstring& data, const std::wstring& name = L"\\Device\\Serial0") {
  return {name, REGTYPE_SZ, SzData(data)};
}
// StoredPortData gives twice as many bytes as the name has characters, with the second half zero:
// COM3 gives 8 bytes and COM12 gives 10.
RegValue StoredPort(const std::wstring& name) { return {VALUE_LAST_COM_PORT, REGTYPE_SZ, StoredPortData(name)}; }
RegValue Index(const wchar_t* name, uint32_t index) { return {name, REGTYPE_DWORD, DwordData(index)}; }

// When serialCommKey or settingsKey is false, that key is left out of the registry entirely and
// its vector is ignored.
struct RestoreCase {
  const char* title;
  std::vector<RegValue> serialComm;  // in enumeration order
  bool serialCommKey;
  bool settingsKey;
  std::vector<RegValue> stored;
  std::vector<std::wstring> expectedPorts;
  std::array<int, 5> expectedSelection;  // port, speed, parity, stop bits, data bits
};

// 39 characters plus the terminator is exactly 40, so the entry named with it is kept, while the
// 40-character name in the same case is skipped.
const std::wstring LONG_NAME(39, L'n');  // fits a 40-character name buffer with its terminator

// With no settings key the speed list selects index 7 (115200); with the key present but no speed
// value it selects 0 (1200). The port selection is -1 whenever the stored name is missing or
// matches no listed port.
const RestoreCase RESTORE_CASES[] = {
    {"numeric order whatever the entry order",
     {Entry(L"COM10"), Entry(L"COM2"), Entry(L"COM1")},
     true,
     false,
     {},
     {L"COM1", L"COM2", L"COM10"},
     {0, 7, 0, 0, 0}},
    {"two entries of one port give one item",
     {Entry(L"COM3"), Entry(L"COM3")},
     true,
     true,
     {StoredPort(L"COM3")},
     {L"COM3"},
     {0, 0, 0, 0, 0}},
    {"COM0, COM255 and no number add nothing; COM1 absent leaves no selection",
     {Entry(L"COM0"), Entry(L"COM255"), Entry(L"COM"), Entry(L"COMX"), Entry(L"COM-3"), Entry(L"COM7")},
     true,
     false,
     {},
     {L"COM7"},
     {-1, 7, 0, 0, 0}},
    {"every COM removed, then read like atoi; preferred compared as COM + remainder",
     {Entry(L"COM 12"), Entry(L"COM+5"), Entry(L"COM7abc"), Entry(L"\tCOM9"), Entry(L"COMCOM4"), Entry(L"XCOM8")},
     true,
     true,
     {StoredPort(L"COM 12")},
     {L"COM4", L"COM5", L"COM7", L"COM9", L"COM12"},
     {4, 0, 0, 0, 0}},
    {"stored port not discovered",
     {Entry(L"COM1"), Entry(L"COM2")},
     true,
     true,
     {StoredPort(L"COM9")},
     {L"COM1", L"COM2"},
     {-1, 0, 0, 0, 0}},
    {"lastComSpeed missing selects 1200, not 115200",
     {Entry(L"COM1"), Entry(L"COM2")},
     true,
     true,
     {StoredPort(L"COM2"), Index(VALUE_LAST_COM_PARITY, 1), Index(VALUE_LAST_COM_BSTOP, 1),
      Index(VALUE_LAST_COM_BDATA, 1)},
     {L"COM1", L"COM2"},
     {1, 0, 1, 1, 1}},
    {"key missing: COM1, 115200, нет, 1, 8",
     {Entry(L"COM3"), Entry(L"COM1")},
     true,
     false,
     {},
     {L"COM1", L"COM3"},
     {0, 7, 0, 0, 0}},
    {"stored values restored",
     {Entry(L"COM6"), Entry(L"COM5")},
     true,
     true,
     {StoredPort(L"COM5"), Index(VALUE_LAST_COM_SPEED, 3), Index(VALUE_LAST_COM_PARITY, 2),
      Index(VALUE_LAST_COM_BSTOP, 1), Index(VALUE_LAST_COM_BDATA, 1)},
     {L"COM5", L"COM6"},
     {0, 3, 2, 1, 1}},
    {"index beyond its list leaves the list unselected",
     {Entry(L"COM1")},
     true,
     true,
     {StoredPort(L"COM1"), Index(VALUE_LAST_COM_SPEED, 12), Index(VALUE_LAST_COM_PARITY, 3),
      Index(VALUE_LAST_COM_BSTOP, 0xFFFFFFFF), Index(VALUE_LAST_COM_BDATA, 2)},
     {L"COM1"},
     {0, -1, -1, -1, -1}},
    {"UTF-16 lastComPort reads as its first letter",
     {Entry(L"COM1"), Entry(L"COM2")},
     true,
     true,
     {{VALUE_LAST_COM_PORT, REGTYPE_SZ, SzData(L"COM2")}},
     {L"COM1", L"COM2"},
     {-1, 0, 0, 0, 0}},
    {"lastComPort above 32 bytes reads as missing",
     {Entry(L"COM1")},
     true,
     true,
     {{VALUE_LAST_COM_PORT, REGTYPE_SZ,
       [] {
         // One byte past the 32-byte buffer, so the value is read as missing and no port is
         // selected.
         auto d = StoredPortData(L"COM1");
         d.resize(33, 0);
         return d;
       }()}},
     {L"COM1"},
     {-1, 0, 0, 0, 0}},
    {"index data shorter than 4 bytes fills the low bytes",
     {Entry(L"COM1")},
     true,
     true,
     {{VALUE_LAST_COM_SPEED, REGTYPE_BINARY, {0x05}}},
     {L"COM1"},
     {-1, 5, 0, 0, 0}},
    {"entries too big for the buffers add no port and do not end the enumeration",
     {Entry(L"COM4" + std::wstring(17, L' ')),  // 44 data bytes
      Entry(L"COM6", std::wstring(40, L'n')),   // name of 40 characters
      Entry(L"COM3" + std::wstring(15, L' ')),  // exactly 40 data bytes
      Entry(L"COM8", LONG_NAME)},
     true,
     false,
     {},
     {L"COM3", L"COM8"},
     {-1, 7, 0, 0, 0}},
    {"no SERIALCOMM key: empty port list, other lists restored",
     {},
     false,
     true,
     {StoredPort(L"COM1"), Index(VALUE_LAST_COM_SPEED, 2)},
     {},
     {-1, 2, 0, 0, 0}},
};

}  // namespace

// Each case starts from a fresh registry and fresh lists, so cases cannot see each other's values.
TEST(ConnectionSettingsTest, RestoreCases) {
  for (const RestoreCase& c : RESTORE_CASES) {
    SCOPED_TRACE(c.title);
    MemoryRegistry registry;
    if (c.serialCommKey) registry.m_keys[SERIALCOMM_KEY_PATH] = c.serialComm;
    if (c.settingsKey) registry.m_keys[SETTINGS_KEY_PATH] = c.stored;
    Lists lists;
    AddFixedConnectionItems(lists.Refs());
    // The stale item never appears in any expected list, which shows that restoring empties the
    // port list before refilling it.
    lists.port.AddItem(L"stale");
    lists.port.SetSelection(0);

    RestoreConnectionSettings(registry, lists.Refs());

    EXPECT_EQ(lists.port.Items(), c.expectedPorts);
    EXPECT_EQ(lists.Selections(), c.expectedSelection);
    EXPECT_EQ(registry.m_createdKeys, 0);  // restoring never writes
  }
}

// Speed indexes run 0 to 7 over 1200 to 115200, which is why index 7 stands for 115200 throughout
// this file.
TEST(ConnectionSettingsTest, FixedListsHoldTheirItems) {
  Lists lists;
  AddFixedConnectionItems(lists.Refs());
  EXPECT_EQ(lists.speed.Items(),
            (std::vector<std::wstring>{L"1200", L"2400", L"4800", L"9600", L"14400", L"19200", L"38400", L"115200"}));
  EXPECT_EQ(lists.parity.Items(), (std::vector<std::wstring>{L"нет", L"чет", L"нечет"}));
  EXPECT_EQ(lists.stopBits.Items(), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(lists.dataBits.Items(), (std::vector<std::wstring>{L"8", L"9"}));
}

// The 20-character name would need 40 bytes but is cut to 32. SzData writes UTF-16, so its second
// byte is zero and StoredPortName stops after the first letter. Thirty-two nonzero bytes with no
// terminator still read back as 32 characters.
TEST(ConnectionSettingsTest, StoredPortFormat) {
  EXPECT_EQ(StoredPortData(L"COM3"), (std::vector<uint8_t>{0x43, 0x4F, 0x4D, 0x33, 0, 0, 0, 0}));
  EXPECT_EQ(StoredPortData(L"COM12"), (std::vector<uint8_t>{0x43, 0x4F, 0x4D, 0x31, 0x32, 0, 0, 0, 0, 0}));
  EXPECT_EQ(StoredPortData(std::wstring(20, L'A')).size(), 32u);  // never beyond the 32-byte buffer
  EXPECT_EQ(StoredPortName(StoredPortData(L"COM254")), L"COM254");
  EXPECT_EQ(StoredPortName(SzData(L"COM2")), L"C");
  EXPECT_EQ(StoredPortName(std::vector<uint8_t>(32, 'A')), std::wstring(32, L'A'));
}

namespace {

// expected is the one value the settings key must hold after storing the selected item of list
// which.
struct StoreCase {
  const char* title;
  ConnectionList which;
  std::vector<std::wstring> items;
  int selection;
  RegValue expected;
};

const StoreCase STORE_CASES[] = {
    {"COM5",
     ConnectionList::PORT,
     {L"COM1", L"COM5"},
     1,
     {VALUE_LAST_COM_PORT, REGTYPE_SZ, {0x43, 0x4F, 0x4D, 0x35, 0, 0, 0, 0}}},
    {"COM12",
     ConnectionList::PORT,
     {L"COM12"},
     0,
     {VALUE_LAST_COM_PORT, REGTYPE_SZ, {0x43, 0x4F, 0x4D, 0x31, 0x32, 0, 0, 0, 0, 0}}},
    {"нечет",
     ConnectionList::PARITY,
     {L"нет", L"чет", L"нечет"},
     2,
     {VALUE_LAST_COM_PARITY, REGTYPE_DWORD, {2, 0, 0, 0}}},
    {"115200",
     ConnectionList::SPEED,
     {L"1200", L"2400", L"4800", L"9600", L"14400", L"19200", L"38400", L"115200"},
     7,
     {VALUE_LAST_COM_SPEED, REGTYPE_DWORD, {7, 0, 0, 0}}},
    {"2 stop bits", ConnectionList::STOP_BITS, {L"1", L"2"}, 1, {VALUE_LAST_COM_BSTOP, REGTYPE_DWORD, {1, 0, 0, 0}}},
    {"9 data bits", ConnectionList::DATA_BITS, {L"8", L"9"}, 1, {VALUE_LAST_COM_BDATA, REGTYPE_DWORD, {1, 0, 0, 0}}},
};

// --- line settings from the list indexes ---

struct IndexCase {
  // The four ints are list indexes, as a selection would give them, not the line values
  // themselves.
  int baud, parity, dataBits, stopBits;
  LineSettings expected;
};

// Every item of the four connection lists, no selection (-1) and an index past each list.
const IndexCase kIndexCases[] = {
    {0, 0, 0, 0, {1200, Parity::NONE, 8, StopBits::ONE}},
    {1, 1, 1, 1, {2400, Parity::EVEN, 9, StopBits::TWO}},
    {2, 2, 0, 0, {4800, Parity::ODD, 8, StopBits::ONE}},
    {3, 0, 0, 1, {9600, Parity::NONE, 8, StopBits::TWO}},
    {4, 1, 0, 0, {14400, Parity::EVEN, 8, StopBits::ONE}},
    {5, 2, 1, 0, {19200, Parity::ODD, 9, StopBits::ONE}},
    {6, 0, 0, 0, {38400, Parity::NONE, 8, StopBits::ONE}},
    {7, 0, 0, 0, {115200, Parity::NONE, 8, StopBits::ONE}},
    {-1, -1, -1, -1, {115200, Parity::NONE, 8, StopBits::ONE}},
    {8, 3, 2, 2, {115200, Parity::NONE, 8, StopBits::ONE}},
    {-1, 2, -1, 1, {115200, Parity::ODD, 8, StopBits::TWO}},
    {3, -1, 1, -1, {9600, Parity::NONE, 9, StopBits::ONE}},
    {100, -7, 100, -7, {115200, Parity::NONE, 8, StopBits::ONE}},
};

// Each field falls back to its own default on its own: indexes -1, 2, -1, 1 give 115200 baud, odd
// parity, 8 data bits and two stop bits.
TEST(LineSettingsFromIndexesTest, MapsEveryListIndexAndDefaultsTheRest) {
  for (const auto& c : kIndexCases) {
    SCOPED_TRACE(testing::Message() << "indexes " << c.baud << ", " << c.parity << ", " << c.dataBits << ", "
                                    << c.stopBits);
    const LineSettings s = LineSettingsFromIndexes(c.baud, c.parity, c.dataBits, c.stopBits);
    EXPECT_EQ(s.baudRate, c.expected.baudRate);
    EXPECT_EQ(s.parity, c.expected.parity);
    EXPECT_EQ(s.byteSize, c.expected.byteSize);
    EXPECT_EQ(s.stopBits, c.expected.stopBits);
  }
}

}  // namespace

// The registry starts empty, so storing creates the settings key exactly once and writes only the
// value for the chosen list, holding its selected index.
TEST(ConnectionSettingsTest, StoringCreatesTheKeyAndWritesOnlyThatList) {
  for (const StoreCase& c : STORE_CASES) {
    SCOPED_TRACE(c.title);
    MemoryRegistry registry;
    VectorComboList list(c.items);
    list.SetSelection(c.selection);

    EXPECT_TRUE(StoreConnectionChoice(registry, c.which, list));

    EXPECT_EQ(registry.m_createdKeys, 1);
    EXPECT_EQ(registry.m_keys[SETTINGS_KEY_PATH], std::vector<RegValue>{c.expected});
  }
}

// The key already exists, so nothing is created. The speed value changes from 7 to 2 in place, and
// the stored port keeps its position in front of it.
TEST(ConnectionSettingsTest, StoringKeepsTheOtherValues) {
  MemoryRegistry registry;
  registry.m_keys[SETTINGS_KEY_PATH] = {StoredPort(L"COM1"), Index(VALUE_LAST_COM_SPEED, 7)};
  VectorComboList speed({L"1200", L"2400", L"4800"});
  speed.SetSelection(2);

  EXPECT_TRUE(StoreConnectionChoice(registry, ConnectionList::SPEED, speed));

  EXPECT_EQ(registry.m_createdKeys, 0);
  EXPECT_EQ(registry.m_keys[SETTINGS_KEY_PATH],
            (std::vector<RegValue>{StoredPort(L"COM1"), Index(VALUE_LAST_COM_SPEED, 2)}));
}

// With an unwritable registry storing reports failure and creates no key, but the list keeps its
// selection, so the choice still holds for the current run.
TEST(ConnectionSettingsTest, NothingWritableKeepsTheChoiceForTheRun) {
  MemoryRegistry registry;
  registry.m_writable = false;
  VectorComboList parity({L"нет", L"чет", L"нечет"});
  parity.SetSelection(2);

  EXPECT_FALSE(StoreConnectionChoice(registry, ConnectionList::PARITY, parity));

  EXPECT_TRUE(registry.m_keys.empty());
  EXPECT_EQ(parity.Selection(), 2);
}

// Speed index 4, parity 2, stop bits 1 and data bits 0 become 14400 baud, odd parity, two stop
// bits and 8 data bits. An empty registry gives no port name and speed index 7, which is 115200.
TEST(ConnectionSettingsTest, LoadConnectionChoiceGivesPortAndLineSettings) {
  MemoryRegistry registry;
  registry.AddSerialComm(L"\\Device\\Serial0", L"COM4");
  registry.m_keys[SETTINGS_KEY_PATH] = {StoredPort(L"COM4"), Index(VALUE_LAST_COM_SPEED, 4),
                                        Index(VALUE_LAST_COM_PARITY, 2), Index(VALUE_LAST_COM_BSTOP, 1),
                                        Index(VALUE_LAST_COM_BDATA, 0)};
  const ConnectionChoice choice = LoadConnectionChoice(registry);
  EXPECT_EQ(choice.portName, L"COM4");
  EXPECT_EQ(choice.line, (LineSettings{14400, Parity::ODD, 8, StopBits::TWO}));

  MemoryRegistry empty;
  const ConnectionChoice defaults = LoadConnectionChoice(empty);
  EXPECT_EQ(defaults.portName, L"");
  EXPECT_EQ(defaults.speedIndex, 7);
  EXPECT_EQ(defaults.line, (LineSettings{115200, Parity::NONE, 8, StopBits::ONE}));
}
