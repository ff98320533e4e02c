#pragma once
#include <string>
#include <vector>

#include "modem/modem_info.h"

// The router table as a Graphviz graph (UTF-8), for `dot`: one node per router keyed by its
// network address, the coordinator "0000" as the root, an edge from each parent to its child,
// each node filled with the colour of its status class. A router whose parent is not in the
// table hangs under the "unknown" node; where a loop of parents was cut, the edge from the real
// parent is dashed and does not rank the child.
std::string NetworkDot(const std::vector<RouterEntry>& routers);

// A DOT string's contents: backslashes and quotes escaped.
std::string DotEscaped(const std::string& text);
