#pragma once

// Texts of the desktop tool's main window, its form and its operations.
namespace app_texts {
inline constexpr const wchar_t* APP_REGISTRY_KEY = L"Локальные приложения, созданные с помощью мастера приложений";
inline constexpr const wchar_t* CLOSE_QUESTION = L"Завершить работу с программой?";
inline constexpr const wchar_t* CLOSE_CAPTION = L"veskConfig";

inline constexpr const wchar_t* PORT_SETTINGS_CAPTION = L"Изменены параметры соединения";
inline constexpr const wchar_t* PORT_SETTINGS_QUESTION =
    L"Параметры порта устройства изменены.\r\nУстановить аналогичные параметры в программе?";
}  // namespace app_texts
