#pragma once
#include <cstdint>
#include <span>

// The program icon as a drawing: a list of shapes on a 32 × 32 grid, painted in order. The
// program paints it with Qt (app_icon.cpp); the icon files of the package (SVG and PNG) are
// made from the same list, so the two cannot drift apart.

struct IconColor {
  uint8_t r, g, b;
};

enum class IconShapeKind {
  RoundedRect,  // x, y, w, h, radius
  Ellipse,      // x, y, w, h: the bounding box
  Line,         // from (x, y) to (x + w, y + h)
  Arc,          // part of the ellipse in x, y, w, h: from startDeg, spanDeg degrees
                // counter-clockwise as seen on screen, 0 at three o'clock
};

enum class IconFillKind { None, Solid, VerticalGradient };

struct IconFill {
  IconFillKind kind = IconFillKind::None;
  IconColor from{};  // the solid colour, or the gradient's colour at y = gradientTop
  IconColor to{};    // the gradient's colour at y = gradientBottom
  double gradientTop = 0, gradientBottom = 0;
};

struct IconStroke {
  bool present = false;
  IconColor color{};
  double width = 0;
  bool roundCap = false;  // lines and arcs end round; otherwise the toolkit's square ends
};

struct IconShape {
  IconShapeKind kind;
  double x, y, w, h;
  double radius;    // RoundedRect
  double startDeg;  // Arc
  double spanDeg;   // Arc
  IconFill fill;
  IconStroke stroke;
};

inline constexpr double APP_ICON_GRID = 32.0;

// The shapes of the icon, back to front.
std::span<const IconShape> AppIconShapes();
