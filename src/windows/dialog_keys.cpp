/*
 * Tests a key-press event for the Return, Enter or Escape key codes.
 */
#include "windows/dialog_keys.h"

#include <QKeyEvent>

bool IsEnterOrEscapeKeyDown(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}
