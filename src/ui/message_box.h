#pragma once
#include <string>

class QWidget;

// The tool's message boxes. Their buttons carry Russian captions and no pictures, as a Windows
// message box shows them (some desktop styles put green and red signs on standard buttons).

// A modal question with the buttons Yes and No ("Да", "Нет"), owned by `parent`.
// True when the user answers Yes.
bool AskYesNo(QWidget* parent, const std::wstring& caption, const std::wstring& text);

// A modal message with the one button "ОК", owned by `parent`; returns when it is closed.
void ShowMessage(QWidget* parent, const std::wstring& caption, const std::wstring& text);
