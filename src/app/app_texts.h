#pragma once

// Texts of the desktop tool's main window, its form and its operations.
namespace app_texts {
inline constexpr const wchar_t* APP_REGISTRY_KEY = L"Локальные приложения, созданные с помощью мастера приложений";
inline constexpr const wchar_t* CLOSE_QUESTION = L"Завершить работу с программой?";
inline constexpr const wchar_t* CLOSE_CAPTION = L"veskConfig";

inline constexpr const wchar_t* PORT_SETTINGS_CAPTION = L"Изменены параметры соединения";
inline constexpr const wchar_t* PORT_SETTINGS_QUESTION =
    L"Параметры порта устройства изменены.\r\nУстановить аналогичные параметры в программе?";

// The window menu's profile entries (with their access keys), their file dialogs and reports.
inline constexpr const wchar_t* MENU_SAVE_PROFILE = L"&Сохранить профиль…";
inline constexpr const wchar_t* MENU_LOAD_PROFILE = L"&Загрузить профиль…";
inline constexpr const wchar_t* PROFILE_SAVE_CAPTION = L"Сохранить профиль";
inline constexpr const wchar_t* PROFILE_LOAD_CAPTION = L"Загрузить профиль";
inline constexpr const wchar_t* PROFILE_FILE_FILTER = L"Профили модема (*.json);;Все файлы (*)";
inline constexpr const wchar_t* PROFILE_BOX_CAPTION = L"veskConfig";
inline constexpr const wchar_t* PROFILE_SAVED_PREFIX = L"профиль сохранен: ";
inline constexpr const wchar_t* PROFILE_LOADED_PREFIX = L"профиль загружен в форму: ";
inline constexpr const wchar_t* PROFILE_SAVE_FAILED = L"Профиль не сохранен: ";
inline constexpr const wchar_t* PROFILE_LOAD_FAILED = L"Профиль не загружен: ";
inline constexpr const wchar_t* PROFILE_NOT_A_FILE = L"не обычный файл";

// The window menu's search for the modem's line rate and its texts ("9600 8E1": rate, data
// bits, parity N/E/O, stop bits).
inline constexpr const wchar_t* MENU_FIND_RATE = L"&Найти скорость модема";
inline constexpr const wchar_t* RATE_SEARCH_TRY_PREFIX = L"поиск скорости модема: ";
inline constexpr const wchar_t* RATE_SEARCH_FOUND_PREFIX = L"модем ответил на ";
inline constexpr const wchar_t* RATE_SEARCH_FOUND_SUFFIX = L", параметры соединения установлены";
inline constexpr const wchar_t* RATE_SEARCH_NOT_FOUND =
    L"модем не ответил ни на одной скорости: проверьте питание модема и кабель";
inline constexpr const wchar_t* RATE_SEARCH_STOPPED = L"поиск скорости модема прерван";

// What to try when the modem did not answer a read or a write at all: the tooltip of the status
// line, which keeps the operation's own failure text.
inline constexpr const wchar_t* SILENT_MODEM_HINT_PREFIX = L"Модем не ответил на ";
inline constexpr const wchar_t* SILENT_MODEM_HINT_SUFFIX =
    L".\nПроверьте питание модема и кабель, а также скорость линии: скорость, на которой модем отвечает, "
    L"найдет пункт «Найти скорость модема» контекстного меню (щелчок правой кнопкой мыши в окне).";

// Between a port's name and its device in the open port list ("COM3 — FT232R USB UART").
inline constexpr const wchar_t* PORT_LABEL_SEPARATOR = L" — ";

// The port list's entry for a port on a serial device server, its dialog and its texts.
inline constexpr const wchar_t* REMOTE_PORT_ENTRY = L"Сетевой порт…";
inline constexpr const wchar_t* REMOTE_PORT_CAPTION = L"Сетевой порт";
inline constexpr const wchar_t* REMOTE_PORT_LABEL =
    L"Адрес порта на сервере (rfc2217://ХОСТ:ПОРТ или tcp://ХОСТ:ПОРТ):";
inline constexpr const wchar_t* REMOTE_PORT_EXAMPLE = L"rfc2217://192.168.1.20:2217";
inline constexpr const wchar_t* REMOTE_PORT_MALFORMED_PREFIX = L"Неверный адрес сетевого порта: ";
inline constexpr const wchar_t* REMOTE_PORT_MALFORMED_SUFFIX =
    L"\r\nСетевой порт задается как rfc2217://ХОСТ:ПОРТ (параметры линии задает программа) или "
    L"tcp://ХОСТ:ПОРТ (параметры линии заданы на сервере); ХОСТ: имя, адрес IPv4 или адрес IPv6 в "
    L"квадратных скобках, ПОРТ: от 1 до 65535.";
// The tooltip of a network port: the server's address, then who sets the line.
inline constexpr const wchar_t* REMOTE_TIP_SERVER = L"сервер ";
inline constexpr const wchar_t* REMOTE_TIP_RFC2217 = L"RFC 2217: параметры линии задает программа";
inline constexpr const wchar_t* REMOTE_TIP_TCP = L"TCP: параметры линии заданы на сервере";
}  // namespace app_texts
