/*
 * Paints the program icon with Qt from the shared shape list. Each shape's fill and stroke become
 * a brush and pen, and the painter is scaled from the 32-unit grid to the requested pixel size.
 * AppIcon gathers several sizes into one QIcon.
 */
#include "resources/app_icon.h"

#include <QLinearGradient>
#include <QPainter>

#include "resources/app_icon_shapes.h"

namespace {

QColor ToQColor(IconColor c) { return QColor(c.r, c.g, c.b); }

QBrush Brush(const IconFill& fill) {
  switch (fill.kind) {
    case IconFillKind::Solid: return ToQColor(fill.from);
    case IconFillKind::VerticalGradient: {
      // The gradient's coordinates are grid units, so the painter's scale stretches them together
      // with the shapes.
      QLinearGradient gradient(0, fill.gradientTop, 0, fill.gradientBottom);
      gradient.setColorAt(0, ToQColor(fill.from));
      gradient.setColorAt(1, ToQColor(fill.to));
      return gradient;
    }
    case IconFillKind::None: break;
  }
  return Qt::NoBrush;
}

QPen Pen(const IconStroke& stroke) {
  if (!stroke.present) return Qt::NoPen;
  QPen pen(ToQColor(stroke.color), stroke.width);
  if (stroke.roundCap) pen.setCapStyle(Qt::RoundCap);
  return pen;
}

}  // namespace

QImage DrawAppIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // size / APP_ICON_GRID is a double division, so a 48-pixel icon scales by 1.5 and shapes keep
  // fractional positions.
  p.scale(size / APP_ICON_GRID, size / APP_ICON_GRID);
  for (const IconShape& s : AppIconShapes()) {
    p.setPen(Pen(s.stroke));
    p.setBrush(Brush(s.fill));
    const QRectF box(s.x, s.y, s.w, s.h);
    switch (s.kind) {
      case IconShapeKind::RoundedRect: p.drawRoundedRect(box, s.radius, s.radius); break;
      case IconShapeKind::Ellipse: p.drawEllipse(box); break;
      case IconShapeKind::Line: p.drawLine(QPointF(s.x, s.y), QPointF(s.x + s.w, s.y + s.h)); break;
      case IconShapeKind::Arc:
        // Qt takes arc angles in sixteenths of a degree, so a span of 80 degrees becomes 1280.
        p.drawArc(box, static_cast<int>(s.startDeg * 16), static_cast<int>(s.spanDeg * 16));
        break;
    }
  }
  return image;
}

QPixmap DrawAppIcon(int size) { return QPixmap::fromImage(DrawAppIconImage(size)); }

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawAppIcon(size));
  return icon;
}
