// The icon drawing and the SVG made from it for the desktop's icon theme.
#include <gtest/gtest.h>

#include <QImage>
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
  EXPECT_NE(svg.find("<linearGradient id=\"g1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"17\" x2=\"0\" "
                     "y2=\"29\">\n      <stop offset=\"0\" stop-color=\"#4f8fd8\"/>\n      <stop offset=\"1\" "
                     "stop-color=\"#1d4f91\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"3.5\" y=\"17.5\" width=\"25\" height=\"11\" rx=\"2.5\" ry=\"2.5\" "
                     "fill=\"url(#g1)\" stroke=\"#123360\" stroke-width=\"1\""),
            std::string::npos);
  // The antenna and the inner wave right of its tip: from -40 degrees 80 degrees
  // counter-clockwise on screen, which is SVG's negative sweep.
  EXPECT_NE(svg.find("<line x1=\"23\" y1=\"17\" x2=\"23\" y2=\"7\" fill=\"none\" stroke=\"#303030\" "
                     "stroke-width=\"2\" stroke-linecap=\"round\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M 26.8302 9.21394 A 5 5 0 0 0 26.8302 2.78606\""), std::string::npos);
  EXPECT_NE(svg.find("<ellipse cx=\"23\" cy=\"6\" rx=\"2\" ry=\"2\" fill=\"#d83a2e\"/>"), std::string::npos);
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

}  // namespace
