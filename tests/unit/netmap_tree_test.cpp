// The network map's tree and layout: parents found by address, the unknown parent node, loops
// of parents cut once, depth and order, and the positions of the nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "netmap/map_labels.h"
#include "netmap/network_tree.h"
#include "netmap/status_class.h"
#include "netmap/tree_layout.h"

namespace {

// Serials repeat every 90 addresses, and the status code defaults to 0, which is the working
// class.
RouterEntry Router(int32_t address, int32_t parent, int32_t code = 0) {
  RouterEntry entry;
  entry.m_serialNumber = L"2000000" + std::to_wstring(10 + address % 90);
  entry.m_networkAddress = address;
  entry.m_parentAddress = parent;
  entry.m_statusCode = code;
  return entry;
}

// The tree as text: each node's key, "^KEY" after a router where a loop was cut (its real
// parent), its children in brackets; the unknown parent node's tree after the coordinator's.
std::string Shape(const NetworkTree& tree, const std::vector<NodeLabel>& labels, int node) {
  // Recurses from one node: its key, then '^' and the key of the parent a loop cut off, then its
  // children in stored order inside brackets, for example 0000[0003[0002] 0001].
  const MapNode& n = tree.m_nodes[static_cast<size_t>(node)];
  std::string out = labels[static_cast<size_t>(node)].m_key;
  if (n.m_loopParent >= 0) out += "^" + labels[static_cast<size_t>(n.m_loopParent)].m_key;
  if (!n.m_children.empty()) {
    out += "[";
    // Appended piece by piece: GCC 12 sees a false overlap in "x" + string&& (-Wrestrict).
    for (size_t i = 0; i < n.m_children.size(); ++i) {
      if (i) out += ' ';
      out += Shape(tree, labels, n.m_children[i]);
    }
    out += "]";
  }
  return out;
}

// Node 0 is the coordinator. The unknown-parent node, when built, follows as a second tree after a
// space.
std::string Shape(const std::vector<RouterEntry>& routers) {
  const NetworkTree tree = BuildNetworkTree(routers);
  const std::vector<NodeLabel> labels = NodeLabels(tree, routers);
  std::string out = Shape(tree, labels, 0);
  if (tree.m_unknownParent >= 0) {
    out += ' ';
    out += Shape(tree, labels, tree.m_unknownParent);
  }
  return out;
}

// A chain: router k (1..count) the child of router k - 1, the first under the coordinator.
std::vector<RouterEntry> Chain(int count) {
  std::vector<RouterEntry> routers;
  for (int k = 1; k <= count; ++k) routers.push_back(Router(k, k - 1));
  return routers;
}

// Every router sits directly under the coordinator, the widest tree for a given count.
std::vector<RouterEntry> Flat(int count) {
  std::vector<RouterEntry> routers;
  for (int k = 1; k <= count; ++k) routers.push_back(Router(k, 0));
  return routers;
}

struct ShapeCase {
  const char* name;
  std::vector<RouterEntry> routers;
  const char* shape;
};

// Children keep row order, and a parent may come after its child. Routers whose parent is absent
// share one unknown node. A loop is cut once, at its first row, and that router moves under
// unknown with '^' and its real parent. A later row repeating an address, the coordinator's 0000
// included, gets '~2', and children attach to the first row.
TEST(NetworkTree, ShapesOfTables) {
  const ShapeCase cases[] = {
      {"empty", {}, "0000"},
      {"one router", {Router(0x00ab, 0)}, "0000[00ab]"},
      {"children in row order", {Router(3, 0), Router(1, 0), Router(2, 3)}, "0000[0003[0002] 0001]"},
      {"a child before its parent", {Router(2, 1), Router(1, 0)}, "0000[0001[0002]]"},
      {"missing parent",
       {Router(1, 0), Router(2, 0x00ee), Router(3, 2), Router(4, 0x00ef)},
       "0000[0001] unknown[0002[0003] 0004]"},
      {"two-router loop", {Router(1, 2), Router(2, 1)}, "0000 unknown[0001^0002[0002]]"},
      {"own parent", {Router(1, 0), Router(3, 3)}, "0000[0001] unknown[0003^0003]"},
      {"loop cut at its first row, its tail kept",
       {Router(1, 2), Router(4, 0), Router(2, 3), Router(3, 2)},
       "0000[0004] unknown[0002^0003[0001 0003]]"},
      {"two loops",
       {Router(1, 2), Router(2, 1), Router(5, 6), Router(6, 5)},
       "0000 unknown[0001^0002[0002] 0005^0006[0006]]"},
      {"repeated address: the first row is the parent",
       {Router(5, 0), Router(5, 0), Router(7, 5)},
       "0000[0005[0007] 0005~2]"},
      {"a router giving the coordinator's address", {Router(0, 0), Router(1, 0)}, "0000[0000~2 0001]"},
      {"unread addresses", {Router(0xFFFF, 0xFFFF)}, "0000 unknown[ffff^ffff]"},
  };
  // Trace: in the loop case with a tail, rows 1(p2), 4(p0), 2(p3), 3(p2) loop through 2 and 3.
  // Router 2 has the earlier row, so it is cut and holds both 0001 and 0003.
  for (const ShapeCase& c : cases) EXPECT_EQ(Shape(c.routers), c.shape) << c.name;
}

// Nodes are stored parent before child, not in row order. Router 1 (row 1) is node 1 and router 2
// (row 0) is node 2, then come the unknown node 3 at depth 0 and router 9 as node 4. So
// m_nodeOfRow maps rows 0, 1, 2 to nodes 2, 1, 4, and m_depth is the largest depth.
TEST(NetworkTree, NodesComeParentFirstWithTheirRowsDepthsAndStatusClasses) {
  const std::vector<RouterEntry> routers = {Router(2, 1, 8), Router(1, 0, 1), Router(9, 0x0077, 99)};
  const NetworkTree tree = BuildNetworkTree(routers);
  ASSERT_EQ(tree.m_nodes.size(), 5u);
  EXPECT_EQ(tree.m_nodes[0].m_kind, MapNodeKind::Coordinator);
  EXPECT_EQ(tree.m_nodes[0].m_row, -1);
  EXPECT_EQ(tree.m_nodes[0].m_parent, -1);
  EXPECT_EQ(tree.m_nodes[1].m_row, 1);
  EXPECT_EQ(tree.m_nodes[1].m_depth, 1);
  EXPECT_EQ(tree.m_nodes[1].m_statusClass, StatusClass::Restarted);
  EXPECT_EQ(tree.m_nodes[2].m_row, 0);
  EXPECT_EQ(tree.m_nodes[2].m_parent, 1);
  EXPECT_EQ(tree.m_nodes[2].m_depth, 2);
  EXPECT_EQ(tree.m_nodes[2].m_statusClass, StatusClass::Error);
  EXPECT_EQ(tree.m_unknownParent, 3);
  EXPECT_EQ(tree.m_nodes[3].m_kind, MapNodeKind::UnknownParent);
  EXPECT_EQ(tree.m_nodes[3].m_depth, 0);
  EXPECT_EQ(tree.m_nodes[4].m_row, 2);
  EXPECT_EQ(tree.m_nodes[4].m_depth, 1);
  EXPECT_EQ(tree.m_nodes[4].m_statusClass, StatusClass::Unknown);
  EXPECT_EQ(tree.m_nodeOfRow, std::vector<int>({2, 1, 4}));
  EXPECT_EQ(tree.m_depth, 2);
}

// Node i is router i, the child of node i - 1 at depth i, and no unknown node is built.
TEST(NetworkTree, DeepChainOf255Routers) {
  const NetworkTree tree = BuildNetworkTree(Chain(255));
  ASSERT_EQ(tree.m_nodes.size(), 256u);
  EXPECT_EQ(tree.m_depth, 255);
  EXPECT_EQ(tree.m_unknownParent, -1);
  for (size_t i = 1; i < tree.m_nodes.size(); ++i) {
    EXPECT_EQ(tree.m_nodes[i].m_parent, static_cast<int>(i) - 1);
    EXPECT_EQ(tree.m_nodes[i].m_depth, static_cast<int>(i));
  }
}

// With no router under the coordinator, the unknown node comes next as node 1. Row 0 (router 1) is
// cut, becomes node 2 under unknown, and records router 255's node as its loop parent. The other
// 254 routers follow as a chain, so the depth reaches 255.
TEST(NetworkTree, A255RouterLoopIsCutOnce) {
  // Router 1 names router 255 as its parent: the whole table is one loop.
  std::vector<RouterEntry> routers = Chain(255);
  routers[0].m_parentAddress = 255;
  const NetworkTree tree = BuildNetworkTree(routers);
  ASSERT_EQ(tree.m_nodes.size(), 257u);
  ASSERT_EQ(tree.m_unknownParent, 1);
  EXPECT_EQ(tree.m_nodes[0].m_children.size(), 0u);
  EXPECT_EQ(tree.m_nodes[2].m_row, 0);
  EXPECT_EQ(tree.m_nodes[2].m_loopParent, tree.m_nodeOfRow[254]);
  EXPECT_EQ(tree.m_depth, 255);
  int cuts = 0;
  for (const MapNode& node : tree.m_nodes) cuts += node.m_loopParent >= 0;
  EXPECT_EQ(cuts, 1);
}

// Single bits 1, 2, 4, 32 and 64 mean a restart, 8 and 16 an error, and 0 means working. Anything
// else, including two bits together (3), 128, 255 and -1, is unknown.
TEST(StatusClass, OfEachRestartReason) {
  const std::pair<int32_t, StatusClass> cases[] = {
      {0, StatusClass::Working},    {1, StatusClass::Restarted},  {2, StatusClass::Restarted},
      {4, StatusClass::Restarted},  {8, StatusClass::Error},      {16, StatusClass::Error},
      {32, StatusClass::Restarted}, {64, StatusClass::Restarted}, {3, StatusClass::Unknown},
      {128, StatusClass::Unknown},  {255, StatusClass::Unknown},  {-1, StatusClass::Unknown},
  };
  for (const auto& [code, statusClass] : cases) EXPECT_EQ(StatusClassOf(code), statusClass) << code;
  EXPECT_STREQ(StatusClassName(StatusClass::Working), "working");
  EXPECT_STREQ(StatusClassName(StatusClass::Restarted), "restarted");
  EXPECT_STREQ(StatusClassName(StatusClass::Error), "error");
  EXPECT_STREQ(StatusClassName(StatusClass::Unknown), "unknown");
}

// Labels are indexed by node: the coordinator, the unknown node, then the router, keyed by its
// lowercase hex address. The serial keeps the quote, the backslash and <&> raw, since the DOT
// writer doubles backslashes itself. é becomes UTF-8, and both NUL and U+0085 become U+FFFD.
TEST(MapLabels, LinesOfEachKindOfNode) {
  RouterEntry router = Router(0x1a2b, 0x0077, 16);
  router.m_serialNumber = std::wstring(L"A\"\\\u00e9") + L'\0' + L'\x85' + L"<&>";
  router.m_status = L"перезапуск при контроле сетевой активности";
  const std::vector<RouterEntry> routers = {router};
  const NetworkTree tree = BuildNetworkTree(routers);
  const std::vector<NodeLabel> labels = NodeLabels(tree, routers);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].m_key, "0000");
  EXPECT_EQ(labels[0].m_lines, std::vector<std::string>({"координатор", "0000"}));
  EXPECT_STREQ(labels[0].m_colour, "#9ecae1");
  EXPECT_EQ(labels[1].m_key, "unknown");
  EXPECT_EQ(labels[1].m_lines, std::vector<std::string>({"неизвестный родитель"}));
  EXPECT_EQ(labels[2].m_key, "1a2b");
  EXPECT_EQ(labels[2].m_lines, std::vector<std::string>({"A\"\\\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd<&>", "1a2b",
                                                         "перезапуск при контроле сетевой активности"}));
  EXPECT_STREQ(labels[2].m_colour, "#f08080");
}

// Layout ---------------------------------------------------------------------------------------

using namespace map_geometry;

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so positions must follow the
// constants' arithmetic exactly.
void ExpectAt(const TreeLayout& layout, size_t node, double x, double y) {
  SCOPED_TRACE(node);
  EXPECT_DOUBLE_EQ(layout.m_positions[node].x, x);
  EXPECT_DOUBLE_EQ(layout.m_positions[node].y, y);
}

// The coordinator alone sits at the margin, and the height adds label room and half a margin below
// it.
TEST(TreeLayout, EmptyTableIsTheCoordinatorAlone) {
  const TreeLayout layout = LayOutTree(BuildNetworkTree({}));
  ASSERT_EQ(layout.m_positions.size(), 1u);
  ExpectAt(layout, 0, MARGIN, MARGIN);
  EXPECT_DOUBLE_EQ(layout.m_width, 2 * MARGIN);
  EXPECT_DOUBLE_EQ(layout.m_height, MARGIN + LABEL_ROOM + MARGIN / 2);
}

// Parent-first order makes node 1 router 1, nodes 2 and 3 routers 3 and 4, and node 4 router 2.
// Each leaf takes the next column, and a parent sits midway between its first and last child. So
// 0001 is at half a column and the coordinator at (0.5 + 2) / 2 = 1.25 columns.
TEST(TreeLayout, ParentAboveTheMiddleOfItsChildren) {
  // 0000[0001[0003 0004] 0002]: leaves 0003, 0004, 0002 in columns 0, 1, 2.
  const TreeLayout layout = LayOutTree(BuildNetworkTree({Router(1, 0), Router(2, 0), Router(3, 1), Router(4, 1)}));
  ASSERT_EQ(layout.m_positions.size(), 5u);
  ExpectAt(layout, 2, MARGIN, MARGIN + 2 * LEVEL_SPACING);                 // 0003
  ExpectAt(layout, 3, MARGIN + NODE_SPACING, MARGIN + 2 * LEVEL_SPACING);  // 0004
  ExpectAt(layout, 1, MARGIN + NODE_SPACING / 2, MARGIN + LEVEL_SPACING);  // 0001
  ExpectAt(layout, 4, MARGIN + 2 * NODE_SPACING, MARGIN + LEVEL_SPACING);  // 0002
  ExpectAt(layout, 0, MARGIN + (NODE_SPACING / 2 + 2 * NODE_SPACING) / 2, MARGIN);
  EXPECT_DOUBLE_EQ(layout.m_width, 2 * MARGIN + 2 * NODE_SPACING);
  EXPECT_DOUBLE_EQ(layout.m_height, MARGIN + 2 * LEVEL_SPACING + LABEL_ROOM + MARGIN / 2);
}

// The coordinator's tree takes column 0, column 1 stays empty, and the unknown node's tree starts
// at column 2 on the top level.
TEST(TreeLayout, UnknownParentTreeStandsRightOfTheCoordinatorsAfterAFreeColumn) {
  const TreeLayout layout = LayOutTree(BuildNetworkTree({Router(1, 0), Router(2, 0x00ee)}));
  ASSERT_EQ(layout.m_positions.size(), 4u);
  ExpectAt(layout, 0, MARGIN, MARGIN);
  ExpectAt(layout, 1, MARGIN, MARGIN + LEVEL_SPACING);
  ExpectAt(layout, 2, MARGIN + 2 * NODE_SPACING, MARGIN);
  ExpectAt(layout, 3, MARGIN + 2 * NODE_SPACING, MARGIN + LEVEL_SPACING);
}

// A single leaf means a single column, and each level adds LEVEL_SPACING down to depth 255.
TEST(TreeLayout, DeepChainIsOneColumn) {
  const TreeLayout layout = LayOutTree(BuildNetworkTree(Chain(255)));
  for (size_t i = 0; i < layout.m_positions.size(); ++i) ExpectAt(layout, i, MARGIN, MARGIN + i * LEVEL_SPACING);
  EXPECT_DOUBLE_EQ(layout.m_height, MARGIN + 255 * LEVEL_SPACING + LABEL_ROOM + MARGIN / 2);
}

// On tables of every shape: each node at its depth's height, inside the picture, no two
// nodes of one depth closer than a column, each parent between its first and last child.
TEST(TreeLayout, NodesNeverMeetOnAnyTable) {
  // Every seventh router names an absent parent (0x0300 + k) and falls under the unknown node; the
  // rest hang under k / 3.
  std::vector<RouterEntry> mixed;
  for (int k = 1; k <= 255; ++k) mixed.push_back(Router(k, k % 7 == 0 ? 0x0300 + k : k / 3));
  mixed[10].m_parentAddress = 12;
  mixed[11].m_parentAddress = 11;  // 000b <-> 000c
  // Flat is the widest tree, Chain the deepest, and mixed adds an unknown tree and a cut loop.
  const std::vector<std::vector<RouterEntry>> tables = {Flat(255), Chain(255), mixed};
  for (const auto& routers : tables) {
    const NetworkTree tree = BuildNetworkTree(routers);
    const TreeLayout layout = LayOutTree(tree);
    ASSERT_EQ(layout.m_positions.size(), tree.m_nodes.size());
    for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
      const MapNode& node = tree.m_nodes[i];
      const MapPoint p = layout.m_positions[i];
      EXPECT_DOUBLE_EQ(p.y, MARGIN + node.m_depth * LEVEL_SPACING);
      EXPECT_GE(p.x, MARGIN);
      EXPECT_LE(p.x + MARGIN, layout.m_width);
      EXPECT_LE(p.y + LABEL_ROOM, layout.m_height);
      if (!node.m_children.empty()) {
        EXPECT_GE(p.x, layout.m_positions[static_cast<size_t>(node.m_children.front())].x);
        EXPECT_LE(p.x, layout.m_positions[static_cast<size_t>(node.m_children.back())].x);
      }
      // Each pair at one depth is checked once, and ASSERT stops at the first overlap instead of
      // reporting thousands.
      for (size_t j = i + 1; j < tree.m_nodes.size(); ++j) {
        if (tree.m_nodes[j].m_depth == node.m_depth) {
          ASSERT_GE(std::fabs(layout.m_positions[j].x - p.x), NODE_SPACING) << i << " " << j;
        }
      }
    }
  }
  // 255 leaves in columns 0 to 254 span 254 spacings, plus both margins.
  EXPECT_DOUBLE_EQ(LayOutTree(BuildNetworkTree(Flat(255))).m_width, 2 * MARGIN + 254 * NODE_SPACING);
}

}  // namespace
