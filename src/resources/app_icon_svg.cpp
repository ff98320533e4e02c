/*
 * Writes the same shape list as an SVG document on the 32-unit grid, so the file matches what the
 * Qt painter draws. Gradients go into a defs section under generated ids. Each shape becomes a
 * rect, ellipse, line or arc path, with fill and stroke attributes that copy the toolkit's
 * defaults, and numbers are printed compactly.
 */
#include "resources/app_icon_svg.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "resources/app_icon_shapes.h"

namespace {

std::string Num(double v) {
  // Values within 5e-7 of zero print as 0, so the cosine of 90 degrees does not come out as
  // 6.12323e-17 or -0.
  if (std::abs(v) < 5e-7) v = 0;
  char text[32];
  // %.6g drops trailing zeros, so 2.5 prints as "2.5" and 32.0 as "32".
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string Hex(IconColor c) {
  char text[8];
  // Eight bytes hold the '#', six hex digits and the terminator.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string PaintAttributes(const IconShape& s, const std::string& gradientId) {
  std::string a;
  switch (s.fill.kind) {
    case IconFillKind::None: a += " fill=\"none\""; break;
    case IconFillKind::Solid: a += " fill=\"" + Hex(s.fill.from) + "\""; break;
    case IconFillKind::VerticalGradient: a += " fill=\"url(#" + gradientId + ")\""; break;
  }
  if (s.stroke.present) {
    a += " stroke=\"" + Hex(s.stroke.color) + "\" stroke-width=\"" + Num(s.stroke.width) + "\"";
    // The toolkit's default pen ends lines square and joins corners bevelled.
    a += s.stroke.roundCap ? " stroke-linecap=\"round\"" : " stroke-linecap=\"square\" stroke-linejoin=\"bevel\"";
  }
  return a;
}

// A point of the ellipse in the box at `deg` degrees counter-clockwise on screen (y grows down).
void ArcPoint(const IconShape& s, double deg, double& x, double& y) {
  const double rad = deg * std::numbers::pi / 180.0;
  // The sine is subtracted because screen y grows downward: for the wave of radius 4.5 at -40
  // degrees, x = 21 + 4.5·cos(-40°) ≈ 24.447 and y = 8 + 4.5·sin(40°) ≈ 10.893.
  x = s.x + s.w / 2 + s.w / 2 * std::cos(rad);
  y = s.y + s.h / 2 - s.h / 2 * std::sin(rad);
}

}  // namespace

std::string AppIconSvg() {
  const std::string size = Num(APP_ICON_GRID);
  std::string defs, body;
  int gradients = 0;
  for (const IconShape& s : AppIconShapes()) {
    std::string gradientId;
    if (s.fill.kind == IconFillKind::VerticalGradient) {
      // Appended rather than "g" + std::to_string(): MinGW-w64 GCC 12 warns falsely (-Wrestrict) there.
      gradientId = "g";
      // Ids count up from g1 over gradient shapes only, so each gradient shape gets its own id.
      gradientId += std::to_string(++gradients);
      defs += "    <linearGradient id=\"" + gradientId + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
              Num(s.fill.gradientTop) + "\" x2=\"0\" y2=\"" + Num(s.fill.gradientBottom) + "\">\n" +
              "      <stop offset=\"0\" stop-color=\"" + Hex(s.fill.from) + "\"/>\n" +
              "      <stop offset=\"1\" stop-color=\"" + Hex(s.fill.to) + "\"/>\n" + "    </linearGradient>\n";
    }
    const std::string paint = PaintAttributes(s, gradientId);
    switch (s.kind) {
      case IconShapeKind::RoundedRect:
        body += "  <rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) + "\" height=\"" +
                Num(s.h) + "\" rx=\"" + Num(s.radius) + "\" ry=\"" + Num(s.radius) + "\"" + paint + "/>\n";
        break;
      case IconShapeKind::Ellipse:
        body += "  <ellipse cx=\"" + Num(s.x + s.w / 2) + "\" cy=\"" + Num(s.y + s.h / 2) + "\" rx=\"" + Num(s.w / 2) +
                "\" ry=\"" + Num(s.h / 2) + "\"" + paint + "/>\n";
        break;
      case IconShapeKind::Line:
        body += "  <line x1=\"" + Num(s.x) + "\" y1=\"" + Num(s.y) + "\" x2=\"" + Num(s.x + s.w) + "\" y2=\"" +
                Num(s.y + s.h) + "\"" + paint + "/>\n";
        break;
      case IconShapeKind::Arc: {
        double x0, y0, x1, y1;
        ArcPoint(s, s.startDeg, x0, y0);
        ArcPoint(s, s.startDeg + s.spanDeg, x1, y1);
        // The large-arc flag is set only for spans over 180 degrees; the waves' 80-degree spans
        // take the small arc.
        const bool large = std::abs(s.spanDeg) > 180;
        const bool sweep = s.spanDeg < 0;  // counter-clockwise on screen is SVG's negative sweep
        // Both radii come from the box, so an elliptical box gives an elliptical arc with no
        // rotation.
        body += "  <path d=\"M " + Num(x0) + " " + Num(y0) + " A " + Num(s.w / 2) + " " + Num(s.h / 2) + " 0 " +
                (large ? "1" : "0") + " " + (sweep ? "1" : "0") + " " + Num(x1) + " " + Num(y1) + "\"" + paint + "/>\n";
        break;
      }
    }
  }
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size + "\" viewBox=\"0 0 " +
         size + " " + size + "\">\n";
  // The defs section is written only when some shape has a gradient.
  if (!defs.empty()) svg += "  <defs>\n" + defs + "  </defs>\n";
  svg += body + "</svg>\n";
  return svg;
}
