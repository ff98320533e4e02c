/*
 * Renders the router table as SVG text from the same tree, layout and labels as the other map
 * outputs. All connecting lines go first, in one stroked group, and the nodes after them, so
 * circles are painted over the line ends. Node i takes its centre from layout.m_positions[i] and
 * its label from labels[i], both indexed by tree node.
 */
#include "netmap/svg_writer.h"

#include <fmt/format.h>

#include "netmap/map_labels.h"
#include "netmap/network_tree.h"
#include "netmap/tree_layout.h"

namespace {

constexpr const char* LINE_COLOUR = "#707070";
constexpr const char* OUTLINE_COLOUR = "#404040";

}  // namespace

// Escapes byte by byte. UTF-8 multibyte sequences pass through untouched, since none of their
// bytes equal these five characters.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string NetworkSvg(const std::vector<RouterEntry>& routers) {
  using namespace map_geometry;
  const NetworkTree tree = BuildNetworkTree(routers);
  const TreeLayout layout = LayOutTree(tree);
  const std::vector<NodeLabel> labels = NodeLabels(tree, routers);
  const auto at = [&](int node) { return layout.m_positions[static_cast<size_t>(node)]; };

  std::string out = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
      "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
      "<g stroke=\"{2}\" stroke-width=\"1.5\">\n",
      layout.m_width, layout.m_height, LINE_COLOUR);
  // A root has m_parent -1 and gets no solid line. A router where a loop was cut gets a line from
  // the unknown parent node and a dashed line from its real parent.
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const MapNode& node = tree.m_nodes[i];
    const MapPoint child = layout.m_positions[i];
    if (node.m_parent >= 0) {
      const MapPoint parent = at(node.m_parent);
      out += fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"/>\n", parent.x, parent.y, child.x, child.y);
    }
    if (node.m_loopParent >= 0) {
      const MapPoint parent = at(node.m_loopParent);
      out += fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke-dasharray=\"4 3\"/>\n", parent.x,
                         parent.y, child.x, child.y);
    }
  }
  out += fmt::format("</g>\n<g font-family=\"sans-serif\" font-size=\"{}\" text-anchor=\"middle\">\n", LABEL_FONT_SIZE);
  for (size_t i = 0; i < tree.m_nodes.size(); ++i) {
    const NodeLabel& label = labels[i];
    const MapPoint p = layout.m_positions[i];
    std::string title;
    for (const std::string& line : label.m_lines) {
      if (!title.empty()) title += '\n';
      title += XmlEscaped(line);
    }
    // The key is escaped because it becomes part of the id. The circle is written before the text
    // lines. With NODE_RADIUS 12 and LABEL_LINE 14, the two lines below sit at the centre's y plus
    // 26 and plus 40.
    out += fmt::format(
        "<g id=\"node-{}\"><title>{}</title><circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"{}\" stroke=\"{}\"/>",
        XmlEscaped(label.m_key), title, p.x, p.y, NODE_RADIUS, label.m_colour, OUTLINE_COLOUR);
    // The first two lines under the circle; the status text only in the title.
    for (size_t line = 0; line < label.m_lines.size() && line < 2; ++line)
      out += fmt::format("<text x=\"{}\" y=\"{}\">{}</text>", p.x, p.y + NODE_RADIUS + LABEL_LINE * (line + 1),
                         XmlEscaped(label.m_lines[line]));
    out += "</g>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}
