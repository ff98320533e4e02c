#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "serial/line_settings.h"
#include "settings/combo_list.h"
#include "settings/registry.h"

// The five connection lists of the main window ("Порт", "Скорость", "Четность",
// "Стоповых бит", "Бит данных"): port discovery, restoring the last choices at start and
// storing each choice the user makes, under HKEY_LOCAL_MACHINE\SOFTWARE\Tavrelo\veskConfig.
//
// GUI use: make one Registry (MakeSystemRegistry()) for the run; in the main window's
// initialisation call RestoreConnectionSettings with the five lists wrapped as ComboList; in
// each list's user selection-change handler call StoreConnectionChoice for that list alone.
// Nothing here reports a failure: without registry the lists simply keep their choices.
//
// Stored format: "lastComPort" REG_SZ holding the port name as single-byte characters followed
// by as many zero bytes (COM3 = 43 4F 4D 33 00 00 00 00); "lastComSpeed", "lastComParity",
// "lastComBStop", "lastComBData" REG_DWORD list indexes.

struct ConnectionLists {
  ComboList& port;
  ComboList& speed;
  ComboList& parity;
  ComboList& stopBits;
  ComboList& dataBits;
};

enum class ConnectionList { PORT, SPEED, PARITY, STOP_BITS, DATA_BITS };

// Buffer sizes of the registry reads.
inline constexpr uint32_t PORT_ENUM_NAME_CHARS = 40;  // SERIALCOMM value names, terminator included
inline constexpr uint32_t PORT_ENUM_DATA_BYTES = 40;  // SERIALCOMM data
inline constexpr uint32_t STORED_PORT_BYTES = 32;     // "lastComPort"
inline constexpr uint32_t STORED_INDEX_BYTES = 4;     // the four indexes
inline constexpr int MAX_PORT_NUMBER = 254;

// Empties the port list and fills it with the ports of HARDWARE\DEVICEMAP\SERIALCOMM: each
// entry's data with every "COM" removed, read as a decimal number (leading blanks and a sign
// allowed, digits up to the first other character, none = 0); numbers 1..254 give one item
// "COMn" each, in ascending order. Entries whose name or data does not fit its 40-unit buffer
// add no port. The item whose entry read "COM" + remainder == preferredPort is selected;
// otherwise the list has no selection.
void FillPortList(Registry& registry, ComboList& portList, const std::wstring& preferredPort);

// Fills the port list and selects the stored choice in all five lists. Key missing: "COM1"
// (when found), index 7 of speed, index 0 of the others. Key present: a missing value selects
// index 0 (no port for "lastComPort"); an index beyond its list leaves the list unselected.
// The speed, parity, stop-bits and data-bits lists must already hold their fixed items.
void RestoreConnectionSettings(Registry& registry, const ConnectionLists& lists);

// Stores the choice of one list after a user change: opens the key for writing, creates it
// when missing, writes that list's value. Returns whether it was stored; false is no error to
// report, the choice simply holds for this run.
bool StoreConnectionChoice(Registry& registry, ConnectionList which, const ComboList& list);

// The data "lastComPort" holds for a port name (at most 16 characters are kept), and the name
// read back from such data (single-byte text up to the first zero byte).
std::vector<uint8_t> StoredPortData(const std::wstring& portName);
std::wstring StoredPortName(const std::vector<uint8_t>& data);

// Maps the selected indexes of the connection lists ("Скорость", "Четность", "Бит данных",
// "Стоповых бит") to line settings; -1 (no selection) or any index outside a list gives
// 115200 / none / 8 / one stop bit.
LineSettings LineSettingsFromIndexes(int baudIndex, int parityIndex, int dataBitsIndex, int stopBitsIndex);

// Adds the fixed items to the speed, parity, stop-bits and data-bits lists.
void AddFixedConnectionItems(const ConnectionLists& lists);

// The five stored choices the way the main window would restore them, for veskctl: the port
// the port list would select ("" when none; the last network port when one was chosen after
// the COM port, see remote_port_choices.h) and the line settings of the four lists.
struct ConnectionChoice {
  std::wstring portName;
  LineSettings line;
  int speedIndex = -1;
  int parityIndex = -1;
  int stopBitsIndex = -1;
  int dataBitsIndex = -1;
};
ConnectionChoice LoadConnectionChoice(Registry& registry);
