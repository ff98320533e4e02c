#pragma once
#include <array>
#include <cstdint>

#include "core/line_rates.h"

// Every name and text of the connection settings: the registry keys and values, the items of
// the five connection lists and the names of the Linux store. Kept here and nowhere else.

// Keys under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t SETTINGS_KEY_PATH[] = L"SOFTWARE\\Tavrelo\\veskConfig";

// Values of the settings key.
inline constexpr wchar_t VALUE_LAST_COM_PORT[] = L"lastComPort";
inline constexpr wchar_t VALUE_LAST_COM_SPEED[] = L"lastComSpeed";
inline constexpr wchar_t VALUE_LAST_COM_PARITY[] = L"lastComParity";
inline constexpr wchar_t VALUE_LAST_COM_BSTOP[] = L"lastComBStop";
inline constexpr wchar_t VALUE_LAST_COM_BDATA[] = L"lastComBData";
// The tool's own values beside them: the network ports typed into the port list.
inline constexpr wchar_t VALUE_REMOTE_PORTS[] = L"remotePorts";
inline constexpr wchar_t VALUE_LAST_REMOTE_PORT[] = L"lastRemotePort";

// The port chosen when nothing is stored.
inline constexpr wchar_t DEFAULT_PORT_NAME[] = L"COM1";

// Labels of the connection lists (group "Параметры подключения").
inline constexpr wchar_t CONNECTION_GROUP_LABEL[] = L"Параметры подключения";
inline constexpr wchar_t PORT_LIST_LABEL[] = L"Порт";
inline constexpr wchar_t SPEED_LIST_LABEL[] = L"Скорость";
inline constexpr wchar_t PARITY_LIST_LABEL[] = L"Четность";
inline constexpr wchar_t STOP_BITS_LIST_LABEL[] = L"Стоповых бит";
inline constexpr wchar_t DATA_BITS_LIST_LABEL[] = L"Бит данных";

// Fixed items of the four line-setting lists, by index.
inline constexpr std::array<const wchar_t*, LINE_RATE_COUNT> SPEED_LIST_ITEMS = [] {
  std::array<const wchar_t*, LINE_RATE_COUNT> items{};
  for (size_t i = 0; i < LINE_RATE_COUNT; ++i) items[i] = LINE_RATE_TEXTS[i].data();
  return items;
}();
inline constexpr std::array<const wchar_t*, 3> PARITY_LIST_ITEMS = {L"нет", L"чет", L"нечет"};
inline constexpr std::array<const wchar_t*, 2> STOP_BITS_LIST_ITEMS = {L"1", L"2"};
inline constexpr std::array<const wchar_t*, 2> DATA_BITS_LIST_ITEMS = {L"8", L"9"};

// Choices when no settings are stored at all.
inline constexpr int DEFAULT_SPEED_INDEX = 7;  // "115200"
inline constexpr int DEFAULT_PARITY_INDEX = 0;
inline constexpr int DEFAULT_STOP_BITS_INDEX = 0;
inline constexpr int DEFAULT_DATA_BITS_INDEX = 0;

// Linux store: HKEY_LOCAL_MACHINE.reg in the settings folder ($XDG_CONFIG_HOME/veskConfig).
inline constexpr char REG_FILE_NAME[] = "HKEY_LOCAL_MACHINE.reg";
inline constexpr char REG_FILE_HEADER[] = "Windows Registry Editor Version 5.00";
inline constexpr char REG_ROOT_KEY_NAME[] = "HKEY_LOCAL_MACHINE";
