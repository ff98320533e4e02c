#pragma once
#include <string>

// Where an operation writes its progress and failure texts (the main window's status line).
// The desktop tool marshals the text to the UI thread, veskctl prints it, tests record it.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void SetText(const std::wstring& text) = 0;
};
