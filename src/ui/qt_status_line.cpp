/*
 * Hands status texts to the label, running the change on the label's thread.
 */
#include "ui/qt_status_line.h"

#include <QLabel>

#include "ui/run_on_ui.h"

void QtStatusLine::SetText(const std::wstring& text) {
  QLabel* label = m_label;
  const QString shown = QString::fromStdWString(text);
  // Capturing `shown` by reference holds because RunOnUi returns only after the lambda has run.
  RunOnUi(label, [label, &shown] { label->setText(shown); });
}
