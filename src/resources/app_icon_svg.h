#pragma once
#include <string>

// The program icon as an SVG document (the same shapes the program paints), for the icon
// theme of the desktop.
std::string AppIconSvg();
