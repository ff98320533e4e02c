// The icon drawing and the SVG made from it for the desktop's icon theme.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "resources/app_icon.h"
#include "resources/app_icon_shapes.h"
#include "resources/app_icon_svg.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(AppIconSvg, OneElementPerShapeOnTheDrawingsGrid) {
  const std::string svg = AppIconSvg();
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  const size_t elements = Count(svg, "<rect ") + Count(svg, "<ellipse ") + Count(svg, "<line ") + Count(svg, "<path ");
  EXPECT_EQ(elements, AppIconShapes().size());
}

TEST(AppIconSvg, ShapesAsThePainterDrawsThem) {
  const std::string svg = AppIconSvg();
  // The case: rounded, with the vertical gradient from its top to its bottom.
  EXPECT_NE(svg.find("<linearGradient id=\"g1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"18\" x2=\"0\" "
                     "y2=\"30\">\n      <stop offset=\"0\" stop-color=\"#4f8fd8\"/>\n      <stop offset=\"1\" "
                     "stop-color=\"#1d4f91\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"2.5\" y=\"18.5\" width=\"25\" height=\"11\" rx=\"2.5\" ry=\"2.5\" "
                     "fill=\"url(#g1)\" stroke=\"#123360\" stroke-width=\"1\""),
            std::string::npos);
  // The antenna and the inner wave right of its tip: from -40 degrees 80 degrees
  // counter-clockwise on screen, which is SVG's negative sweep.
  EXPECT_NE(svg.find("<line x1=\"21\" y1=\"18\" x2=\"21\" y2=\"8\" fill=\"none\" stroke=\"#303030\" "
                     "stroke-width=\"2\" stroke-linecap=\"round\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M 24.4472 10.8925 A 4.5 4.5 0 0 0 24.4472 5.10746\""), std::string::npos);
  EXPECT_NE(svg.find("<ellipse cx=\"21\" cy=\"8\" rx=\"2\" ry=\"2\" fill=\"#d83a2e\"/>"), std::string::npos);
}

TEST(AppIcon, PaintsTheDrawingAtAnySize) {
  for (int size : {16, 256}) {
    const QImage image = DrawAppIconImage(size);
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner outside the drawing stays transparent";
    // The middle of the case, a point of the gradient, is opaque blue.
    const QRgb caseMiddle = image.pixel(size * 10 / 32, size * 27 / 32);
    EXPECT_EQ(qAlpha(caseMiddle), 255);
    EXPECT_GT(qBlue(caseMiddle), qRed(caseMiddle));
  }
}

// The part of the grid a shape paints: its geometry and half its pen on every side (round caps
// reach as far as half the pen beyond a line's or an arc's ends).
struct Extent {
  double left, top, right, bottom;
};

Extent PaintedExtent(const IconShape& s) {
  Extent e{s.x, s.y, s.x + s.w, s.y + s.h};
  if (s.kind == IconShapeKind::Line) {
    e = {std::min(s.x, s.x + s.w), std::min(s.y, s.y + s.h), std::max(s.x, s.x + s.w), std::max(s.y, s.y + s.h)};
  } else if (s.kind == IconShapeKind::Arc) {
    e = {APP_ICON_GRID, APP_ICON_GRID, 0, 0};
    for (int step = 0; step <= 100; ++step) {
      const double rad = (s.startDeg + s.spanDeg * step / 100) * std::numbers::pi / 180;
      const double x = s.x + s.w / 2 * (1 + std::cos(rad)), y = s.y + s.h / 2 * (1 - std::sin(rad));
      e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
    }
  }
  const double pen = s.stroke.present ? s.stroke.width / 2 : 0;
  return {e.left - pen, e.top - pen, e.right + pen, e.bottom + pen};
}

// The largest alpha of the pixels on the image's outer ring.
int BorderAlpha(const QImage& image) {
  int alpha = 0;
  const int last = image.width() - 1;
  for (int i = 0; i <= last; ++i) {
    for (const QPoint p : {QPoint(i, 0), QPoint(i, last), QPoint(0, i), QPoint(last, i)}) {
      alpha = std::max(alpha, qAlpha(image.pixel(p)));
    }
  }
  return alpha;
}

TEST(AppIcon, DrawingKeepsTwoGridUnitsFreeAtEveryEdge) {
  constexpr double MARGIN = 2.0;
  int index = 0;
  for (const IconShape& s : AppIconShapes()) {
    const Extent e = PaintedExtent(s);
    EXPECT_GE(e.left, MARGIN - 1e-9) << "shape " << index;
    EXPECT_GE(e.top, MARGIN - 1e-9) << "shape " << index;
    EXPECT_LE(e.right, APP_ICON_GRID - MARGIN + 1e-9) << "shape " << index;
    EXPECT_LE(e.bottom, APP_ICON_GRID - MARGIN + 1e-9) << "shape " << index;
    ++index;
  }
}

TEST(AppIcon, NoSizeCutsTheDrawing) {
  // The package's sizes: the outer ring of pixels stays transparent, so nothing reaches the edge.
  // At 16 px the two free grid units are one pixel, which the smoothing of the edges reaches.
  for (int size : {22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_EQ(BorderAlpha(DrawAppIconImage(size)), 0) << size << " px";
  }
}

}  // namespace
