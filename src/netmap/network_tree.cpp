#include "netmap/network_tree.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// Where a row's parent is before the tree is made: a row index, or one of the two roots.
constexpr int COORDINATOR = -1;
constexpr int UNKNOWN_PARENT = -2;
constexpr int32_t COORDINATOR_ADDRESS = 0x0000;

std::vector<int> ParentRows(const std::vector<RouterEntry>& routers) {
  std::unordered_map<int32_t, int> firstRowOf;
  for (size_t i = 0; i < routers.size(); ++i)
    if (routers[i].m_networkAddress != COORDINATOR_ADDRESS)
      firstRowOf.emplace(routers[i].m_networkAddress, static_cast<int>(i));
  std::vector<int> parents(routers.size(), UNKNOWN_PARENT);
  for (size_t i = 0; i < routers.size(); ++i) {
    const int32_t parent = routers[i].m_parentAddress;
    if (parent == COORDINATOR_ADDRESS) {
      parents[i] = COORDINATOR;
    } else if (const auto found = firstRowOf.find(parent); found != firstRowOf.end()) {
      parents[i] = found->second;
    }
  }
  return parents;
}

// Cuts every loop of parents at its first row: that row's parent becomes the unknown parent
// node and its real parent is kept in loopParents. Each row is walked once.
void CutLoops(std::vector<int>& parents, std::vector<int>& loopParents) {
  enum : char { NEW, ON_PATH, DONE };
  std::vector<char> state(parents.size(), NEW);
  std::vector<int> path;
  for (size_t start = 0; start < parents.size(); ++start) {
    path.clear();
    int row = static_cast<int>(start);
    while (row >= 0 && state[static_cast<size_t>(row)] == NEW) {
      state[static_cast<size_t>(row)] = ON_PATH;
      path.push_back(row);
      row = parents[static_cast<size_t>(row)];
    }
    if (row >= 0 && state[static_cast<size_t>(row)] == ON_PATH) {
      const auto loopBegin = std::find(path.begin(), path.end(), row);
      const int cut = *std::min_element(loopBegin, path.end());
      loopParents[static_cast<size_t>(cut)] = parents[static_cast<size_t>(cut)];
      parents[static_cast<size_t>(cut)] = UNKNOWN_PARENT;
    }
    for (int walked : path) state[static_cast<size_t>(walked)] = DONE;
  }
}

}  // namespace

NetworkTree BuildNetworkTree(const std::vector<RouterEntry>& routers) {
  std::vector<int> parents = ParentRows(routers);
  std::vector<int> loopParents(routers.size(), -1);
  CutLoops(parents, loopParents);

  // Children of each row and of the two roots, in row order.
  std::vector<std::vector<int>> childRows(routers.size());
  std::vector<int> coordinatorChildren;
  std::vector<int> unknownChildren;
  for (size_t i = 0; i < routers.size(); ++i) {
    const int parent = parents[i];
    if (parent == COORDINATOR) {
      coordinatorChildren.push_back(static_cast<int>(i));
    } else if (parent == UNKNOWN_PARENT) {
      unknownChildren.push_back(static_cast<int>(i));
    } else {
      childRows[static_cast<size_t>(parent)].push_back(static_cast<int>(i));
    }
  }

  NetworkTree tree;
  tree.m_nodeOfRow.assign(routers.size(), -1);
  tree.m_nodes.reserve(routers.size() + 2);

  // Depth-first from each root, the nodes numbered as they are met; an explicit stack, so that
  // a chain of 255 routers is no deeper for the program than a flat table.
  struct Pending {
    int row;
    int parentNode;
  };
  std::vector<Pending> stack;
  const auto walk = [&](MapNode root, const std::vector<int>& rootChildren) {
    const int rootIndex = static_cast<int>(tree.m_nodes.size());
    tree.m_nodes.push_back(std::move(root));
    for (auto child = rootChildren.rbegin(); child != rootChildren.rend(); ++child)
      stack.push_back({*child, rootIndex});
    while (!stack.empty()) {
      const Pending next = stack.back();
      stack.pop_back();
      const RouterEntry& entry = routers[static_cast<size_t>(next.row)];
      const int index = static_cast<int>(tree.m_nodes.size());
      MapNode node;
      node.m_kind = MapNodeKind::Router;
      node.m_address = entry.m_networkAddress;
      node.m_row = next.row;
      node.m_parent = next.parentNode;
      node.m_depth = tree.m_nodes[static_cast<size_t>(next.parentNode)].m_depth + 1;
      node.m_statusClass = StatusClassOf(entry.m_statusCode);
      tree.m_depth = std::max(tree.m_depth, node.m_depth);
      tree.m_nodes.push_back(std::move(node));
      tree.m_nodes[static_cast<size_t>(next.parentNode)].m_children.push_back(index);
      tree.m_nodeOfRow[static_cast<size_t>(next.row)] = index;
      const std::vector<int>& children = childRows[static_cast<size_t>(next.row)];
      for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back({*child, index});
    }
  };

  MapNode coordinator;
  coordinator.m_kind = MapNodeKind::Coordinator;
  coordinator.m_address = COORDINATOR_ADDRESS;
  walk(std::move(coordinator), coordinatorChildren);
  if (!unknownChildren.empty()) {
    tree.m_unknownParent = static_cast<int>(tree.m_nodes.size());
    MapNode unknown;
    unknown.m_kind = MapNodeKind::UnknownParent;
    unknown.m_address = -1;
    walk(std::move(unknown), unknownChildren);
  }
  // The real parents of the routers where a loop was cut, as nodes.
  for (size_t i = 0; i < routers.size(); ++i)
    if (loopParents[i] >= 0)
      tree.m_nodes[static_cast<size_t>(tree.m_nodeOfRow[i])].m_loopParent =
          tree.m_nodeOfRow[static_cast<size_t>(loopParents[i])];
  return tree;
}
