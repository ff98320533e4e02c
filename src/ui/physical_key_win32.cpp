// Windows: the virtual-key codes of the letter and digit-row keys ('0' to '9', 'A' to 'Z') stay
// on their US places under a Cyrillic layout, and equal Qt's key codes for them.
#include "ui/physical_key.h"

int UsKeyOfNativeCodes(unsigned, unsigned virtualKey) {
  const bool digit = virtualKey >= '0' && virtualKey <= '9';
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  return digit || letter ? static_cast<int>(virtualKey) : 0;
}
