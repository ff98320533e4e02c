#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace {

// MulDiv of Windows for the non-negative values of dialog geometry: a·b/c rounded.
int MulDivRound(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

}  // namespace

DialogBaseUnits DialogBaseUnits::OfFont(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits units;
  units.x = (letters / 26 + 1) / 2;
  units.y = metrics.height();
  return units;
}

int DialogBaseUnits::ToPixelsX(int du) const { return MulDivRound(du, x, 4); }
int DialogBaseUnits::ToPixelsY(int du) const { return MulDivRound(du, y, 8); }

QRect DialogBaseUnits::ToPixels(int left, int top, int cx, int cy) const {
  const int l = ToPixelsX(left);
  const int t = ToPixelsY(top);
  return QRect(l, t, ToPixelsX(left + cx) - l, ToPixelsY(top + cy) - t);
}

QFont DialogFont(const wchar_t* faceName, int pointSize) {
  QFont font;
  // "MS Shell Dlg" is a Windows alias of Tahoma / Microsoft Sans Serif; elsewhere a sans
  // face of similar metrics stands in.
  font.setFamilies(QStringList{QString::fromWCharArray(faceName), QStringLiteral("Tahoma"),
                               QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("DejaVu Sans")});
  font.setPointSize(pointSize);
  return font;
}
