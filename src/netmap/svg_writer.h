#pragma once
#include <string>
#include <vector>

#include "modem/modem_info.h"

// The map as an SVG picture (UTF-8 text), drawn from the same layout as the map window: a line
// from each parent to its child (dashed where a loop of parents was cut), a circle per node in
// the colour of its status class, the serial number (or name) and the address under it, and the
// whole label as the node's title, which viewers show as its tooltip. Each node is a group with
// the id "node-KEY" (KEY as in the DOT graph).
std::string NetworkSvg(const std::vector<RouterEntry>& routers);

// Text for an XML attribute or element: & < > " ' as entities.
std::string XmlEscaped(const std::string& text);
