/*
 * Keeps the connection lists in step with the registry. FillPortList turns the SERIALCOMM values
 * into an ascending list of numbered port names and selects the preferred one.
 * RestoreConnectionSettings fills that list from the stored name and selects each other list's
 * stored index, or the defaults when the settings key is missing. StoreConnectionChoice writes
 * back one list at a time, and LoadConnectionChoice runs the same steps on in-memory lists and
 * turns the selections into line settings.
 */
#include "settings/connection_settings.h"

#include <algorithm>
#include <array>

#include "serial/serial_texts.h"
#include "settings/remote_port_choices.h"
#include "settings/settings_texts.h"

namespace {

// The return after the switch covers a value that matches none of the five enumerators.
const wchar_t* ValueName(ConnectionList which) {
  switch (which) {
    case ConnectionList::PORT: return VALUE_LAST_COM_PORT;
    case ConnectionList::SPEED: return VALUE_LAST_COM_SPEED;
    case ConnectionList::PARITY: return VALUE_LAST_COM_PARITY;
    case ConnectionList::STOP_BITS: return VALUE_LAST_COM_BSTOP;
    case ConnectionList::DATA_BITS: return VALUE_LAST_COM_BDATA;
  }
  return VALUE_LAST_COM_PORT;
}

// Every occurrence of `part`, found left to right without overlap, taken out of `text`.
std::wstring RemoveAll(const std::wstring& text, const std::wstring& part) {
  std::wstring out;
  size_t pos = 0;
  // Each search starts past the previous match, so matches never overlap: removing "aa" from "aaa"
  // leaves "a".
  for (size_t found = text.find(part); found != std::wstring::npos; found = text.find(part, pos)) {
    out.append(text, pos, found - pos);
    pos = found + part.size();
  }
  out.append(text, pos, std::wstring::npos);
  return out;
}

// Decimal number at the start of `text` the way atoi reads it. Large values saturate.
long long LeadingNumber(const std::wstring& text) {
  // Skips leading whitespace, takes one optional sign, then reads digits up to the first
  // non-digit: "  +42abc" gives 42, and text with no digits gives 0.
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long number = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    // Digits stop counting once the value reaches 1e9, so eleven nines give 9999999999 and the
    // multiplication cannot overflow.
    if (number < 1000000000LL) number = number * 10 + (text[i] - L'0');
  }
  return negative ? -number : number;
}

// The value read into a cleared buffer of `bytes` bytes; a missing value or one that does not
// fit leaves it cleared.
std::vector<uint8_t> ReadIntoBuffer(RegistryKey& key, const wchar_t* name, uint32_t bytes) {
  std::vector<uint8_t> buffer(bytes, 0);
  RegValue value;
  // The copy is capped at `bytes`: longer data is cut, and shorter data leaves the remaining bytes
  // zero.
  if (key.QueryValue(name, bytes, &value) == RegResult::OK) {
    std::copy(value.data.begin(),
              value.data.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(value.data.size(), bytes)),
              buffer.begin());
  }
  return buffer;
}

void SelectIndex(ComboList& list, uint32_t index) {
  // The comparison is unsigned, so a stored 0xFFFFFFFF (a selection of -1 after the cast) or any
  // index past the end leaves no selection.
  list.SetSelection(index < static_cast<uint32_t>(list.ItemCount()) ? static_cast<int>(index) : -1);
}

}  // namespace

void FillPortList(Registry& registry, ComboList& portList, const std::wstring& preferredPort) {
  portList.Clear();
  // The flags are indexed by port number, so each number is listed once however many values carry
  // it, in ascending order whatever the registry order.
  std::array<bool, MAX_PORT_NUMBER + 1> present{};
  long long preferred = 0;

  if (std::unique_ptr<RegistryKey> key = registry.OpenKey(SERIALCOMM_KEY_PATH, KeyAccess::READ)) {
    for (uint32_t index = 0;; ++index) {
      RegValue value;
      const RegResult result = key->EnumValue(index, PORT_ENUM_NAME_CHARS, PORT_ENUM_DATA_BYTES, &value);
      if (result == RegResult::FAILED) break;
      if (result == RegResult::MORE_DATA) continue;  // its data is not known: no port
      const std::wstring rest = RemoveAll(SzText(value.data), PORT_NAME_PREFIX);
      const long long number = LeadingNumber(rest);
      if (number >= 1 && number <= MAX_PORT_NUMBER) present[static_cast<size_t>(number)] = true;
      // `preferred` may take a number outside 1..MAX_PORT_NUMBER; no list item then matches it,
      // and the list stays without selection.
      if (PORT_NAME_PREFIX + rest == preferredPort) preferred = number;
    }
  }

  int preferredPosition = 0;
  for (int number = 1; number <= MAX_PORT_NUMBER; ++number) {
    if (!present[static_cast<size_t>(number)]) continue;
    portList.AddItem(PORT_NAME_PREFIX + std::to_wstring(number));
    // The position counts from 1 so that 0 means no match: with ports 1, 3 and 4 and preferred 3
    // it becomes 2, which selects index 1.
    if (number == preferred) preferredPosition = portList.ItemCount();
  }
  if (preferredPosition > 0) portList.SetSelection(preferredPosition - 1);
}

void RestoreConnectionSettings(Registry& registry, const ConnectionLists& lists) {
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ);
  if (!key) {
    FillPortList(registry, lists.port, DEFAULT_PORT_NAME);
    SelectIndex(lists.speed, DEFAULT_SPEED_INDEX);
    SelectIndex(lists.parity, DEFAULT_PARITY_INDEX);
    SelectIndex(lists.stopBits, DEFAULT_STOP_BITS_INDEX);
    SelectIndex(lists.dataBits, DEFAULT_DATA_BITS_INDEX);
    return;
  }
  FillPortList(registry, lists.port, StoredPortName(ReadIntoBuffer(*key, VALUE_LAST_COM_PORT, STORED_PORT_BYTES)));
  const std::array<std::pair<const wchar_t*, ComboList*>, 4> indexed = {{
      {VALUE_LAST_COM_SPEED, &lists.speed},
      {VALUE_LAST_COM_PARITY, &lists.parity},
      {VALUE_LAST_COM_BSTOP, &lists.stopBits},
      {VALUE_LAST_COM_BDATA, &lists.dataBits},
  }};
  for (const auto& [name, list] : indexed) {
    const std::vector<uint8_t> b = ReadIntoBuffer(*key, name, STORED_INDEX_BYTES);
    // The four bytes form a little-endian number: 05 00 00 00 selects index 5.
    SelectIndex(*list, b[0] | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
                           (static_cast<uint32_t>(b[3]) << 24));
  }
}

bool StoreConnectionChoice(Registry& registry, ConnectionList which, const ComboList& list) {
  std::unique_ptr<RegistryKey> key = registry.OpenKey(SETTINGS_KEY_PATH, KeyAccess::WRITE);
  // A missing key is created, so the first choice ever stored can still be written.
  if (!key) key = registry.CreateKey(SETTINGS_KEY_PATH);
  if (!key) return false;
  if (which == ConnectionList::PORT) {
    // The port is stored as its name text; every other list is stored as its selection index.
    return key->SetValue(VALUE_LAST_COM_PORT, REGTYPE_SZ, StoredPortData(SelectedText(list)));
  }
  return key->SetValue(ValueName(which), REGTYPE_DWORD, DwordData(static_cast<uint32_t>(list.Selection())));
}

std::vector<uint8_t> StoredPortData(const std::wstring& portName) {
  // At most STORED_PORT_BYTES/2 characters are kept, in the first half of a buffer twice their
  // count with zeros after: "COM3" gives C O M 3 0 0 0 0.
  const size_t count = std::min<size_t>(portName.size(), STORED_PORT_BYTES / 2);
  std::vector<uint8_t> data(count * 2, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto c = static_cast<uint32_t>(portName[i]);
    // Characters above 0xFF do not fit in one byte and are stored as '?'.
    data[i] = static_cast<uint8_t>(c <= 0xFF ? c : '?');
  }
  return data;
}

std::wstring StoredPortName(const std::vector<uint8_t>& data) {
  std::wstring name;
  for (uint8_t byte : data) {
    if (byte == 0) break;
    name += static_cast<wchar_t>(byte);
  }
  return name;
}

// Speed or parity indexes outside their tables leave the LineSettings defaults; data and stop bits
// test only for index 1, so -1 gives 8 data bits and one stop bit.
LineSettings LineSettingsFromIndexes(int baudIndex, int parityIndex, int dataBitsIndex, int stopBitsIndex) {
  static constexpr std::array<Parity, 3> kParities = {Parity::NONE, Parity::EVEN, Parity::ODD};
  LineSettings s;
  if (baudIndex >= 0 && baudIndex < static_cast<int>(LINE_RATE_COUNT)) s.baudRate = LINE_RATES[baudIndex];
  if (parityIndex >= 0 && parityIndex < static_cast<int>(kParities.size()))
    s.parity = kParities[static_cast<size_t>(parityIndex)];
  s.byteSize = dataBitsIndex == 1 ? 9 : 8;
  s.stopBits = stopBitsIndex == 1 ? StopBits::TWO : StopBits::ONE;
  return s;
}

void AddFixedConnectionItems(const ConnectionLists& lists) {
  for (const wchar_t* item : SPEED_LIST_ITEMS) lists.speed.AddItem(item);
  for (const wchar_t* item : PARITY_LIST_ITEMS) lists.parity.AddItem(item);
  for (const wchar_t* item : STOP_BITS_LIST_ITEMS) lists.stopBits.AddItem(item);
  for (const wchar_t* item : DATA_BITS_LIST_ITEMS) lists.dataBits.AddItem(item);
}

ConnectionChoice LoadConnectionChoice(Registry& registry) {
  VectorComboList port, speed, parity, stopBits, dataBits;
  const ConnectionLists lists{port, speed, parity, stopBits, dataBits};
  // The fixed items must be in place before the restore, since SelectIndex drops any index at or
  // past ItemCount.
  AddFixedConnectionItems(lists);
  RestoreConnectionSettings(registry, lists);
  ConnectionChoice choice;
  choice.portName = SelectedText(port);
  // A network port chosen in the desktop tool after the stored COM port is the choice.
  if (std::wstring remote = LoadRemotePortChoices(registry).last; !remote.empty()) choice.portName = remote;
  choice.speedIndex = speed.Selection();
  choice.parityIndex = parity.Selection();
  choice.stopBitsIndex = stopBits.Selection();
  choice.dataBitsIndex = dataBits.Selection();
  choice.line =
      LineSettingsFromIndexes(choice.speedIndex, choice.parityIndex, choice.dataBitsIndex, choice.stopBitsIndex);
  return choice;
}
