#pragma once

// Texts of the desktop tool's common dialog parts.
namespace ui_texts {
// Buttons of the message boxes (Cyrillic letters, as in the About box's "ОК").
inline constexpr const wchar_t* BUTTON_YES = L"Да";
inline constexpr const wchar_t* BUTTON_NO = L"Нет";
inline constexpr const wchar_t* BUTTON_OK = L"ОК";
inline constexpr const wchar_t* BUTTON_CANCEL = L"Отмена";
}  // namespace ui_texts
