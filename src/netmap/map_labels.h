#pragma once
#include <string>
#include <vector>

#include "modem/modem_info.h"
#include "netmap/network_tree.h"

// What every picture of the map shows of a node, in UTF-8.
struct NodeLabel {
  // The node's key: the network address as four lower-case hex digits ("0000" for the
  // coordinator), "unknown" for the unknown parent node. A router whose address an earlier
  // row already gave gets "~2", "~3"... after it, so that every key names one node.
  std::string m_key;
  // The lines of its label: a router's serial number, address and status text; the
  // coordinator's name and address; the unknown parent node's name. Characters that cannot
  // be shown (control characters, a zero byte of a serial number) are U+FFFD.
  std::vector<std::string> m_lines;
  const char* m_colour = "";  // fill, "#rrggbb"
};

std::vector<NodeLabel> NodeLabels(const NetworkTree& tree, const std::vector<RouterEntry>& routers);

// The text as UTF-8 with every control character replaced by U+FFFD.
std::string ShownText(const std::wstring& text);
