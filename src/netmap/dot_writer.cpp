/*
 * Writes the router table as Graphviz DOT text. It builds the tree and labels once, then writes
 * every node statement and only then every edge, so each key is declared before an edge names it.
 * Node i uses labels[i], because NodeLabels returns labels in node order. Every key and label line
 * passes through DotEscaped.
 */
#include "netmap/dot_writer.h"

#include <fmt/format.h>

#include "netmap/map_labels.h"
#include "netmap/network_tree.h"

std::string DotEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string NetworkDot(const std::vector<RouterEntry>& routers) {
  const NetworkTree tree = BuildNetworkTree(routers);
  const std::vector<NodeLabel> labels = NodeLabels(tree, routers);

  std::string out = "digraph network {\n  node [shape=box, style=\"rounded,filled\", fontname=\"sans-serif\"];\n";
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const NodeLabel& label = labels[i];
    std::string text;
    for (const std::string& line : label.m_lines) {
      // Lines are joined with a literal backslash-n, which DOT reads as a line break. It is added
      // after escaping, so its backslash is not doubled.
      if (!text.empty()) text += "\\n";
      text += DotEscaped(line);
    }
    // Only the unknown parent node gets this second style attribute, which replaces the graph-wide
    // rounded filled style with a dashed outline.
    const char* dashed = tree.m_nodes[i].m_kind == MapNodeKind::UnknownParent ? ", style=\"rounded,dashed\"" : "";
    out += fmt::format("  \"{}\" [label=\"{}\", fillcolor=\"{}\"{}];\n", DotEscaped(label.m_key), text, label.m_colour,
                       dashed);
  }
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const MapNode& node = tree.m_nodes[i];
    const std::string child = DotEscaped(labels[i].m_key);
    // A root has m_parent -1 and gets no incoming edge. A router where a loop was cut gets two
    // edges: one from the unknown parent node and a dashed one from its real parent.
    if (node.m_parent >= 0)
      out += fmt::format("  \"{}\" -> \"{}\";\n", DotEscaped(labels[static_cast<size_t>(node.m_parent)].m_key), child);
    if (node.m_loopParent >= 0)
      out += fmt::format("  \"{}\" -> \"{}\" [style=dashed, constraint=false];\n",
                         DotEscaped(labels[static_cast<size_t>(node.m_loopParent)].m_key), child);
  }
  out += "}\n";
  return out;
}
