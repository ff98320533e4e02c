#pragma once
#include "core/status_line.h"

class QLabel;

// The status line of the main window (control 1035). Texts set from a worker thread are
// shown on the UI thread before the worker goes on.
class QtStatusLine : public StatusLine {
 public:
  explicit QtStatusLine(QLabel* label) : m_label(label) {}
  void SetText(const std::wstring& text) override;

 private:
  QLabel* m_label;  // lives as long as the main window, which outlives its workers
};
