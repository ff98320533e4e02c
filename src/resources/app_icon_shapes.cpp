// Icon 128: a radio modem with its antenna sending waves into the mesh.
#include "resources/app_icon_shapes.h"

namespace {

using K = IconShapeKind;

constexpr IconColor CASE_TOP{0x4f, 0x8f, 0xd8}, CASE_BOTTOM{0x1d, 0x4f, 0x91}, CASE_EDGE{0x12, 0x33, 0x60};
constexpr IconColor LAMP_GREEN{0x5c, 0xe0, 0x5c}, LAMP_AMBER{0xff, 0xc8, 0x3d};
constexpr IconColor ANTENNA{0x30, 0x30, 0x30}, SIGNAL_RED{0xd8, 0x3a, 0x2e};

constexpr IconFill NO_FILL{};
constexpr IconStroke NO_STROKE{};
constexpr IconFill Solid(IconColor c) { return {IconFillKind::Solid, c, c, 0, 0}; }
constexpr IconStroke Round(IconColor c, double width) { return {true, c, width, true}; }

// The antenna tip, the centre of the waves. The drawing keeps 2 grid units free at every edge
// (the outer wave's round caps included), so that no size of the icon cuts it.
constexpr double TIP_X = 21, TIP_Y = 8;

// An arc of the wave circle of radius r around the antenna tip.
constexpr IconShape Wave(double r, double startDeg) {
  return {K::Arc, TIP_X - r, TIP_Y - r, 2 * r, 2 * r, 0, startDeg, 80, NO_FILL, Round(SIGNAL_RED, 1.6)};
}

constexpr IconShape SHAPES[] = {
    // Modem case.
    {K::RoundedRect,
     2.5,
     18.5,
     25,
     11,
     2.5,
     0,
     0,
     {IconFillKind::VerticalGradient, CASE_TOP, CASE_BOTTOM, 18, 30},
     {true, CASE_EDGE, 1.0, false}},
    // Status lamps.
    {K::Ellipse, 6.0, 22.5, 3, 3, 0, 0, 0, Solid(LAMP_GREEN), NO_STROKE},
    {K::Ellipse, 10.5, 22.5, 3, 3, 0, 0, 0, Solid(LAMP_AMBER), NO_STROKE},
    {K::Ellipse, 15.0, 22.5, 3, 3, 0, 0, 0, Solid(LAMP_GREEN), NO_STROKE},
    // Antenna and its tip.
    {K::Line, TIP_X, 18, 0, TIP_Y - 18, 0, 0, 0, NO_FILL, Round(ANTENNA, 2.0)},
    {K::Ellipse, TIP_X - 2, TIP_Y - 2, 4, 4, 0, 0, 0, Solid(SIGNAL_RED), NO_STROKE},
    // Radio waves on both sides of the antenna tip.
    Wave(4.5, -40),
    Wave(4.5, 140),
    Wave(8, -40),
    Wave(8, 140),
};

}  // namespace

std::span<const IconShape> AppIconShapes() { return SHAPES; }
