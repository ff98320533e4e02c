#include "netmap/tree_layout.h"

#include <algorithm>

TreeLayout LayOutTree(const NetworkTree& tree) {
  using namespace map_geometry;
  TreeLayout layout;
  const size_t count = tree.m_nodes.size();
  layout.m_positions.resize(count);
  std::vector<double> columns(count, 0);

  // The nodes are in depth-first order: the leaves come left to right, and every child comes
  // after its parent. One free column between the two trees.
  double nextColumn = 0;
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<int>(i) == tree.m_unknownParent && i > 0) nextColumn += 1;
    if (tree.m_nodes[i].m_children.empty()) columns[i] = nextColumn++;
  }
  for (size_t i = count; i-- > 0;) {
    const std::vector<int>& children = tree.m_nodes[i].m_children;
    if (!children.empty())
      columns[i] = (columns[static_cast<size_t>(children.front())] + columns[static_cast<size_t>(children.back())]) / 2;
  }

  double widest = 0;
  for (size_t i = 0; i < count; ++i) {
    layout.m_positions[i] = {MARGIN + columns[i] * NODE_SPACING, MARGIN + tree.m_nodes[i].m_depth * LEVEL_SPACING};
    widest = std::max(widest, columns[i]);
  }
  layout.m_width = 2 * MARGIN + widest * NODE_SPACING;
  layout.m_height = MARGIN + tree.m_depth * LEVEL_SPACING + LABEL_ROOM + MARGIN / 2;
  return layout;
}
