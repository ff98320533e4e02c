#pragma once
#include <vector>

#include "netmap/network_tree.h"

// Sizes of the drawn map, in pixels at scale 1: the map window and the SVG file draw the
// same picture.
namespace map_geometry {
inline constexpr double NODE_SPACING = 110;   // between the centres of neighbouring leaves
inline constexpr double LEVEL_SPACING = 100;  // between the centres of two depths
inline constexpr double NODE_RADIUS = 12;
inline constexpr double MARGIN = 60;  // around the nodes' centres
inline constexpr double LABEL_FONT_SIZE = 11;
inline constexpr double LABEL_LINE = 14;                            // from one label line to the next
inline constexpr double LABEL_ROOM = NODE_RADIUS + 2 * LABEL_LINE;  // below a node's centre
}  // namespace map_geometry

struct MapPoint {
  double x = 0;
  double y = 0;
};

// Where each node of a tree is drawn: the coordinator's tree at the top left, each depth one
// level lower, the unknown parent node's tree to the right of it. Leaves take one column each
// from left to right in the order of the tree; a parent stands above the middle of its first
// and last child, so that no two nodes of one depth meet and no two lines of the tree cross.
struct TreeLayout {
  std::vector<MapPoint> m_positions;  // the centre of each node, by node index
  double m_width = 0;                 // the picture's size, margins and labels included
  double m_height = 0;
};

TreeLayout LayOutTree(const NetworkTree& tree);
