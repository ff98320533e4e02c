/*
 * Builds one NodeLabel per tree node, in node order, so writers can index labels by node. Router
 * keys are first worked out per table row. Each node then takes the key, lines and colour of its
 * kind. ShownText turns wide text into UTF-8 with control characters replaced.
 */
#include "netmap/map_labels.h"

#include <fmt/format.h>

#include <unordered_map>

#include "core/text_convert.h"
#include "netmap/netmap_texts.h"

namespace {

// Fills of the two nodes that are not routers.
constexpr const char* COORDINATOR_COLOUR = "#9ecae1";
constexpr const char* UNKNOWN_PARENT_COLOUR = "#ffffff";

constexpr char32_t REPLACEMENT = U'\uFFFD';

// Covers C0 controls, DEL and the C1 range 0x80–0x9F. A zero character counts too, so it also
// becomes U+FFFD.
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string AddressText(int32_t address) {
  // Only the low 16 bits are formatted, so -1 prints as ffff.
  return fmt::format(fmt::runtime(netmap_texts::ADDRESS_FORMAT), static_cast<uint32_t>(address) & 0xFFFFu);
}

}  // namespace

std::string ShownText(const std::wstring& text) {
  std::wstring shown = text;
  for (wchar_t& c : shown)
    if (IsControl(c)) c = static_cast<wchar_t>(REPLACEMENT);
  return ToUtf8(shown);
}

std::vector<NodeLabel> NodeLabels(const NetworkTree& tree, const std::vector<RouterEntry>& routers) {
  std::vector<NodeLabel> labels(tree.m_nodes.size());
  // Keys in row order, so that the first row with an address keeps the plain key.
  std::unordered_map<std::string, int> seen{{AddressText(0), 1}};
  std::vector<std::string> rowKeys(routers.size());
  for (size_t row = 0; row < routers.size(); ++row) {
    const std::string address = AddressText(routers[row].m_networkAddress);
    const int times = ++seen[address];
    // For example, three rows with address 1a2b get the keys 1a2b, 1a2b~2 and 1a2b~3.
    rowKeys[row] = times == 1 ? address : fmt::format("{}~{}", address, times);
  }
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const MapNode& node = tree.m_nodes[i];
    NodeLabel& label = labels[i];
    switch (node.m_kind) {
      case MapNodeKind::Coordinator:
        label.m_key = AddressText(node.m_address);
        label.m_lines = {ShownText(netmap_texts::COORDINATOR), label.m_key};
        label.m_colour = COORDINATOR_COLOUR;
        break;
      case MapNodeKind::UnknownParent:
        label.m_key = netmap_texts::UNKNOWN_PARENT_KEY;
        label.m_lines = {ShownText(netmap_texts::UNKNOWN_PARENT)};
        label.m_colour = UNKNOWN_PARENT_COLOUR;
        break;
      case MapNodeKind::Router: {
        const RouterEntry& entry = routers[static_cast<size_t>(node.m_row)];
        // The key comes from the row, not the node, so it matches the row-order numbering above
        // whatever order the walk visited the nodes in.
        label.m_key = rowKeys[static_cast<size_t>(node.m_row)];
        label.m_lines = {ShownText(entry.m_serialNumber), AddressText(entry.m_networkAddress),
                         ShownText(entry.m_status)};
        label.m_colour = StatusClassColour(node.m_statusClass);
        break;
      }
    }
  }
  return labels;
}
