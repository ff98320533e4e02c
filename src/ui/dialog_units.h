#pragma once
#include <QFont>
#include <QRect>

// Dialog units of a template font, converted to pixels the way Windows does it: the base
// units are the font's average width of the 52 Latin letters, rounded to whole pixels,
// and its character height; x·baseX/4, y·baseY/8, rounded.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;

  static DialogBaseUnits OfFont(const QFont& font);

  int ToPixelsX(int du) const;
  int ToPixelsY(int du) const;
  // Converts the left-top and right-bottom corners, as MapDialogRect does.
  QRect ToPixels(int x, int y, int cx, int cy) const;
};

// The font of a template: its face where the system has it, else a close sans face.
QFont DialogFont(const wchar_t* faceName, int pointSize);
