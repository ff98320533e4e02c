#pragma once

// Texts of the desktop tool's main window, its form and its operations.
namespace app_texts {
inline constexpr const wchar_t* APP_REGISTRY_KEY = L"Локальные приложения, созданные с помощью мастера приложений";
inline constexpr const wchar_t* CLOSE_QUESTION = L"Завершить работу с программой?";
inline constexpr const wchar_t* CLOSE_CAPTION = L"veskConfig";

inline constexpr const wchar_t* PORT_SETTINGS_CAPTION = L"Изменены параметры соединения";
inline constexpr const wchar_t* PORT_SETTINGS_QUESTION =
    L"Параметры порта устройства изменены.\r\nУстановить аналогичные параметры в программе?";

// The window menu's profile entries, their file dialogs and reports.
inline constexpr const wchar_t* MENU_SAVE_PROFILE = L"Сохранить профиль…";
inline constexpr const wchar_t* MENU_LOAD_PROFILE = L"Загрузить профиль…";
inline constexpr const wchar_t* PROFILE_SAVE_CAPTION = L"Сохранить профиль";
inline constexpr const wchar_t* PROFILE_LOAD_CAPTION = L"Загрузить профиль";
inline constexpr const wchar_t* PROFILE_FILE_FILTER = L"Профили модема (*.json);;Все файлы (*)";
inline constexpr const wchar_t* PROFILE_BOX_CAPTION = L"veskConfig";
inline constexpr const wchar_t* PROFILE_SAVED_PREFIX = L"профиль сохранен: ";
inline constexpr const wchar_t* PROFILE_LOADED_PREFIX = L"профиль загружен в форму: ";
inline constexpr const wchar_t* PROFILE_SAVE_FAILED = L"Профиль не сохранен: ";
inline constexpr const wchar_t* PROFILE_LOAD_FAILED = L"Профиль не загружен: ";
inline constexpr const wchar_t* PROFILE_NOT_A_FILE = L"не обычный файл";
inline constexpr const wchar_t* PROFILE_TOO_LARGE = L"больше 1 МиБ";
}  // namespace app_texts
