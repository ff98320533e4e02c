#pragma once
class QKeyEvent;

// The key of a key-down as Windows' virtual key names it, whatever the layout prints on it.
// A key whose layout gives a Latin letter or a digit is that letter's or digit's Qt key code.
// A letter or digit-row key whose layout gives something else (the Russian "ф" on the A key,
// "&" on a French digit row) is the Qt key code of its place on a US keyboard, taken from the
// event's native codes (Qt::Key_A for "ф"). Every other key, and an event without native
// codes (made by a program), keeps the event's own key code. Key filters that look at keys,
// not at characters, decide on this.
int PhysicalKey(const QKeyEvent& event);

// The platform's part: the Qt key code of the US key at the place the native codes name, or 0
// when they name no letter or digit-row key.
int UsKeyOfNativeCodes(unsigned scanCode, unsigned virtualKey);
