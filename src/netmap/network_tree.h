#pragma once
#include <cstdint>
#include <vector>

#include "modem/modem_info.h"
#include "netmap/status_class.h"

// The coordinator's routers as a tree, built from their parent addresses.
//
// Node 0 is the coordinator (network address 0000), the root. A router hangs under the router
// whose network address is its parent address, or under the coordinator when that address is
// 0000. A router whose parent is not in the table hangs under the "unknown parent" node, a
// second root made only when needed. Parents that go round in a loop never reach a root: the
// loop is cut once, at its router that comes first in the table, which then hangs under the
// unknown parent node too and keeps its real parent in m_loopParent. When two rows give the
// same network address, the first one is the parent of the routers that name it.
//
// Children are in the order of their rows in the table; the nodes are in the order of a
// depth-first walk from the coordinator, then from the unknown parent node, so that a writer
// that goes through them in order meets each parent before its children.
enum class MapNodeKind { Coordinator, Router, UnknownParent };

struct MapNode {
  MapNodeKind m_kind = MapNodeKind::Router;
  int32_t m_address = 0;  // network address (coordinator 0000; unknown parent: -1)
  int m_row = -1;         // the router's row in the table, -1 for the other two kinds
  int m_parent = -1;      // node index of the parent in the tree, -1 for a root
  int m_loopParent = -1;  // a router where a loop of parents was cut: the node of its real parent
  int m_depth = 0;        // 0 for a root
  std::vector<int> m_children;
  StatusClass m_statusClass = StatusClass::Unknown;
};

struct NetworkTree {
  std::vector<MapNode> m_nodes;  // m_nodes[0] is the coordinator
  int m_unknownParent = -1;      // node index of the unknown parent node, -1 when there is none
  int m_depth = 0;               // the greatest depth of a node
  // Node index of each row of the table.
  std::vector<int> m_nodeOfRow;
};

NetworkTree BuildNetworkTree(const std::vector<RouterEntry>& routers);
