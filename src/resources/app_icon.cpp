#include "resources/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap DrawAppIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);  // drawn on a 32 × 32 grid

  // Modem case.
  QLinearGradient body(0, 17, 0, 29);
  body.setColorAt(0, QColor(0x4f, 0x8f, 0xd8));
  body.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
  p.setPen(QPen(QColor(0x12, 0x33, 0x60), 1.0));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3.5, 17.5, 25, 11), 2.5, 2.5);

  // Status lamps.
  p.setPen(Qt::NoPen);
  const QColor lamps[] = {QColor(0x5c, 0xe0, 0x5c), QColor(0xff, 0xc8, 0x3d), QColor(0x5c, 0xe0, 0x5c)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lamps[i]);
    p.drawEllipse(QRectF(7 + i * 4.5, 21.5, 3, 3));
  }

  // Antenna.
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(23, 17), QPointF(23, 7));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd8, 0x3a, 0x2e));
  p.drawEllipse(QPointF(23, 6), 2, 2);

  // Radio waves on both sides of the antenna tip.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xd8, 0x3a, 0x2e), 1.6, Qt::SolidLine, Qt::RoundCap));
  for (int r = 5; r <= 9; r += 4) {
    const QRectF arc(23 - r, 6 - r, 2 * r, 2 * r);
    p.drawArc(arc, -40 * 16, 80 * 16);
    p.drawArc(arc, 140 * 16, 80 * 16);
  }
  return pixmap;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawAppIcon(size));
  return icon;
}
