// X11 and Wayland: the native scan code is the XKB key code (the evdev code + 8), which names
// the key's place on the keyboard, not what the layout prints on it.
#include <QtCore/qnamespace.h>

#include "ui/physical_key.h"

namespace {

struct KeyPlace {
  unsigned xkbKeycode;
  int usKey;
};

constexpr KeyPlace KEY_PLACES[] = {
    {10, Qt::Key_1}, {11, Qt::Key_2}, {12, Qt::Key_3}, {13, Qt::Key_4}, {14, Qt::Key_5}, {15, Qt::Key_6},
    {16, Qt::Key_7}, {17, Qt::Key_8}, {18, Qt::Key_9}, {19, Qt::Key_0}, {24, Qt::Key_Q}, {25, Qt::Key_W},
    {26, Qt::Key_E}, {27, Qt::Key_R}, {28, Qt::Key_T}, {29, Qt::Key_Y}, {30, Qt::Key_U}, {31, Qt::Key_I},
    {32, Qt::Key_O}, {33, Qt::Key_P}, {38, Qt::Key_A}, {39, Qt::Key_S}, {40, Qt::Key_D}, {41, Qt::Key_F},
    {42, Qt::Key_G}, {43, Qt::Key_H}, {44, Qt::Key_J}, {45, Qt::Key_K}, {46, Qt::Key_L}, {52, Qt::Key_Z},
    {53, Qt::Key_X}, {54, Qt::Key_C}, {55, Qt::Key_V}, {56, Qt::Key_B}, {57, Qt::Key_N}, {58, Qt::Key_M},
};

}  // namespace

int UsKeyOfNativeCodes(unsigned scanCode, unsigned) {
  for (const KeyPlace& place : KEY_PLACES)
    if (place.xkbKeycode == scanCode) return place.usKey;
  return 0;
}
