#pragma once
#include <string>

class QWidget;

// A modal question with the buttons Yes and No ("Да", "Нет"), owned by `parent`.
// True when the user answers Yes.
bool AskYesNo(QWidget* parent, const std::wstring& caption, const std::wstring& text);
