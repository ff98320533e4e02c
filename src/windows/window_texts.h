#pragma once

// Texts of the three secondary windows: the network window, the modem table window and the
// monitor window. Texts of the modem commands they run live in modem/modem_texts.h.
namespace window_texts {

// The boxes confirming a BRIDGE result in the network window (its status texts are the modem's).
inline constexpr const wchar_t* BRIDGE_ON_BOX = L"Режим моста включен";
inline constexpr const wchar_t* BRIDGE_OFF_BOX = L"Режим моста выключен";

// The modem table's column headings, and the format of its two network addresses.
inline constexpr const wchar_t* TABLE_COLUMN_SERIAL = L"Роутер [SN]";
inline constexpr const wchar_t* TABLE_COLUMN_ADDRESS = L"Роутер [DID]";
inline constexpr const wchar_t* TABLE_COLUMN_PARENT = L"Родитель [PID]";
inline constexpr const wchar_t* TABLE_COLUMN_MAC = L"MAC";
inline constexpr const wchar_t* TABLE_COLUMN_STATUS = L"Статус";
inline constexpr const wchar_t* TABLE_ADDRESS_FORMAT = L"%04x";
// The first item of its context menu.
inline constexpr const wchar_t* TABLE_MENU_MAP = L"Карта сети…";

// Network map window: caption, buttons, the save dialog and its failure.
inline constexpr const wchar_t* MAP_CAPTION = L"Карта сети";
inline constexpr const wchar_t* MAP_FIT = L"По размеру окна";
inline constexpr const wchar_t* MAP_SAVE = L"Сохранить изображение…";
inline constexpr const wchar_t* MAP_SAVE_FILTERS = L"Изображение PNG (*.png);;Рисунок SVG (*.svg)";
inline constexpr const wchar_t* MAP_SAVE_FAILED = L"Не удалось сохранить изображение в файл ";

// The event log's column headings (the second one begins with a Latin C and ends with a
// Latin e, the letters between are Cyrillic), and its status texts.
inline constexpr const wchar_t* MONITOR_COLUMN_TIME = L"Время";
inline constexpr const wchar_t* MONITOR_COLUMN_EVENT = L"C\u043e\u0431\u044b\u0442\u0438e";
inline constexpr const wchar_t* MONITOR_COLUMN_TEXT = L"Описание";
inline constexpr const wchar_t* MONITORING_STOPPED = L"...";
// The event log's context menu entry that saves the log, and what saving says.
inline constexpr const wchar_t* MONITOR_MENU_SAVE_LOG = L"Сохранить журнал…";
inline constexpr const wchar_t* MONITOR_SAVE_LOG_CAPTION = L"Сохранить журнал";
inline constexpr const wchar_t* MONITOR_LOG_FILTER_CSV = L"Таблица CSV (*.csv)";
inline constexpr const wchar_t* MONITOR_LOG_FILTER_JSON_LINES = L"Строки JSON (*.jsonl)";
inline constexpr const wchar_t* MONITOR_LOG_BOX_CAPTION = L"veskConfig";
inline constexpr const wchar_t* MONITOR_LOG_SAVED_PREFIX = L"журнал сохранен: ";
inline constexpr const wchar_t* MONITOR_LOG_SAVE_FAILED = L"Журнал не сохранен: ";

}  // namespace window_texts
