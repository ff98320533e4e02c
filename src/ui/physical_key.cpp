/*
 * Gives key filters a key code that follows the key's place on the keyboard, falling back to the
 * platform's native codes when the layout yields no Latin letter or digit.
 */
#include "ui/physical_key.h"

#include <QKeyEvent>

namespace {

bool IsLatinLetterOrDigit(int key) {
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

}  // namespace

int PhysicalKey(const QKeyEvent& event) {
  const int key = event.key();
  // A Latin letter or digit the layout gives wins over the key's US place.
  if (IsLatinLetterOrDigit(key)) return key;
  if (const int usKey = UsKeyOfNativeCodes(event.nativeScanCode(), event.nativeVirtualKey())) return usKey;
  return key;
}
