#pragma once

// Texts of the three secondary windows: the network window, the modem table window and the
// monitor window. Texts of the modem commands they run live in modem/modem_texts.h.
namespace window_texts {

// Network window: status texts of the BRIDGE result codes, and the confirming boxes.
inline constexpr const wchar_t* BRIDGE_ON = L"команда выполнена успешно, режим моста включен";
inline constexpr const wchar_t* BRIDGE_OFF = L"команда выполнена успешно, режим моста выключен";
inline constexpr const wchar_t* BRIDGE_BUSY = L"команда не может быть выполнена в текущий момент";
inline constexpr const wchar_t* BRIDGE_NO_ROUTER = L"указанный роутер отсутствует в таблице адресов";
inline constexpr const wchar_t* BRIDGE_UNKNOWN = L"неизвестный результат выполнения команды";
inline constexpr const wchar_t* BRIDGE_ON_BOX = L"Режим моста включен";
inline constexpr const wchar_t* BRIDGE_OFF_BOX = L"Режим моста выключен";

// Modem table window: column headings, and the format of the two network addresses.
inline constexpr const wchar_t* TABLE_COLUMN_SERIAL = L"Роутер [SN]";
inline constexpr const wchar_t* TABLE_COLUMN_ADDRESS = L"Роутер [DID]";
inline constexpr const wchar_t* TABLE_COLUMN_PARENT = L"Родитель [PID]";
inline constexpr const wchar_t* TABLE_COLUMN_MAC = L"MAC";
inline constexpr const wchar_t* TABLE_COLUMN_STATUS = L"Статус";
inline constexpr const wchar_t* TABLE_ADDRESS_FORMAT = L"%04x";

// Monitor window: column headings (the second one begins with a Latin C and ends with a
// Latin e, the letters between are Cyrillic), and its status texts.
inline constexpr const wchar_t* MONITOR_COLUMN_TIME = L"Время";
inline constexpr const wchar_t* MONITOR_COLUMN_EVENT = L"C\u043e\u0431\u044b\u0442\u0438e";
inline constexpr const wchar_t* MONITOR_COLUMN_TEXT = L"Описание";
inline constexpr const wchar_t* MONITORING = L"мониторинг";
inline constexpr const wchar_t* MONITORING_STOPPED = L"...";

}  // namespace window_texts
