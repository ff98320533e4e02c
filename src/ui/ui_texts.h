#pragma once

// Texts of the desktop tool's common dialog parts.
namespace ui_texts {
// Buttons of a question box.
inline constexpr const wchar_t* BUTTON_YES = L"Да";
inline constexpr const wchar_t* BUTTON_NO = L"Нет";
}  // namespace ui_texts
