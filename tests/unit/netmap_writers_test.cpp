// The network map's DOT and SVG text, byte for byte on small tables, and the escaping of the
// texts they carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netmap/dot_writer.h"
#include "netmap/svg_writer.h"

namespace {

// Builds a router-table row from the five fields the writers read, so each case fits on one line.
RouterEntry Router(const std::wstring& serial, int32_t address, int32_t parent, int32_t code,
                   const std::wstring& status) {
  RouterEntry entry;
  entry.m_serialNumber = serial;
  entry.m_networkAddress = address;
  entry.m_parentAddress = parent;
  entry.m_statusCode = code;
  entry.m_status = status;
  return entry;
}

// Every DOT text starts with these two lines; each test appends its node lines, edge lines and the
// closing brace.
constexpr const char* DOT_HEAD =
    "digraph network {\n  node [shape=box, style=\"rounded,filled\", fontname=\"sans-serif\"];\n";

// With no routers the graph still holds the coordinator node, named by address 0000 with fill
// #9ecae1, and no edges.
TEST(NetworkDot, EmptyTableIsTheCoordinatorAlone) {
  EXPECT_EQ(NetworkDot({}), std::string(DOT_HEAD) +
                                "  \"0000\" [label=\"координатор\\n0000\", fillcolor=\"#9ecae1\"];\n"
                                "}\n");
}

// Node lines come first in table order, then one edge per router from its parent. Addresses are
// four lowercase hex digits, so 0x00ab is "00ab", and a label is serial, address and status text
// joined by DOT's \n. Status code 0 fills #8fd18f, 8 fills #f08080, 2 fills #f5c96b and 3 fills
// #c8c8c8.
TEST(NetworkDot, RoutersUnderTheirParentsColouredByStatus) {
  const std::vector<RouterEntry> routers = {
      Router(L"200000001", 0x0001, 0x0000, 0, L"общий сброс (не детализированная причина)"),
      Router(L"200000002", 0x00ab, 0x0001, 8, L"перезапуск при отсутствии ответа от координатора"),
      Router(L"200000003", 0x0003, 0x0000, 2, L"перезапуск при дистанционном изменении конфигурации"),
      Router(L"200000004", 0x0004, 0x0000, 3, L"неизвестный код"),
  };
  EXPECT_EQ(NetworkDot(routers),
            std::string(DOT_HEAD) +
                "  \"0000\" [label=\"координатор\\n0000\", fillcolor=\"#9ecae1\"];\n"
                "  \"0001\" [label=\"200000001\\n0001\\nобщий сброс (не детализированная причина)\", "
                "fillcolor=\"#8fd18f\"];\n"
                "  \"00ab\" [label=\"200000002\\n00ab\\nперезапуск при отсутствии ответа от координатора\", "
                "fillcolor=\"#f08080\"];\n"
                "  \"0003\" [label=\"200000003\\n0003\\nперезапуск при дистанционном изменении конфигурации\", "
                "fillcolor=\"#f5c96b\"];\n"
                "  \"0004\" [label=\"200000004\\n0004\\nнеизвестный код\", fillcolor=\"#c8c8c8\"];\n"
                "  \"0000\" -> \"0001\";\n"
                "  \"0001\" -> \"00ab\";\n"
                "  \"0000\" -> \"0003\";\n"
                "  \"0000\" -> \"0004\";\n"
                "}\n");
}

// Parent 0x0099 is in no row, so A hangs from a dashed "unknown" node. B and C name each other as
// parents, and B also hangs from "unknown". C's edge into B is dashed with constraint=false, so it
// does not shape the ranking, while B's edge to C stays plain.
TEST(NetworkDot, UnknownParentAndACutLoop) {
  const std::vector<RouterEntry> routers = {
      Router(L"A", 0x0005, 0x0099, 0, L"s"),
      Router(L"B", 0x0006, 0x0007, 0, L"s"),
      Router(L"C", 0x0007, 0x0006, 0, L"s"),
  };
  EXPECT_EQ(NetworkDot(routers), std::string(DOT_HEAD) +
                                     "  \"0000\" [label=\"координатор\\n0000\", fillcolor=\"#9ecae1\"];\n"
                                     "  \"unknown\" [label=\"неизвестный родитель\", fillcolor=\"#ffffff\", "
                                     "style=\"rounded,dashed\"];\n"
                                     "  \"0005\" [label=\"A\\n0005\\ns\", fillcolor=\"#8fd18f\"];\n"
                                     "  \"0006\" [label=\"B\\n0006\\ns\", fillcolor=\"#8fd18f\"];\n"
                                     "  \"0007\" [label=\"C\\n0007\\ns\", fillcolor=\"#8fd18f\"];\n"
                                     "  \"unknown\" -> \"0005\";\n"
                                     "  \"unknown\" -> \"0006\";\n"
                                     "  \"0007\" -> \"0006\" [style=dashed, constraint=false];\n"
                                     "  \"0006\" -> \"0007\";\n"
                                     "}\n");
}

TEST(NetworkDot, LabelsEscapeQuotesBackslashesAndControlCharacters) {
  // A serial number of nine bytes may hold any byte: quotes, backslashes (DOT's \N would be
  // the node's name), Latin-1 letters, zero bytes.
  const std::wstring serial = std::wstring(L"a\"b\\Nc\u00e9") + L'\0' + L'\n' + L"z";
  const std::string dot = NetworkDot({Router(serial, 0x0001, 0x0000, 0, L"x\"y")});
  // The quote and the backslash each gain a backslash, and é becomes its two UTF-8 bytes. The zero
  // byte and the newline each become the three-byte UTF-8 form of U+FFFD, so no raw control byte
  // reaches the label.
  EXPECT_NE(dot.find("  \"0001\" [label=\"a\\\"b\\\\Nc\xc3\xa9\xef\xbf\xbd\xef\xbf\xbdz\\n0001\\nx\\\"y\", "),
            std::string::npos)
      << dot;
}

TEST(NetworkSvg, OneRouterByteForByte) {
  const std::vector<RouterEntry> routers = {Router(L"2<&>'\"", 0x0001, 0x0000, 16, L"сеть")};
  EXPECT_EQ(NetworkSvg(routers),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"230\" viewBox=\"0 0 120 230\">\n"
            "<rect width=\"120\" height=\"230\" fill=\"#ffffff\"/>\n"
            "<g stroke=\"#707070\" stroke-width=\"1.5\">\n"
            "<line x1=\"60\" y1=\"60\" x2=\"60\" y2=\"160\"/>\n"
            "</g>\n"
            "<g font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"middle\">\n"
            "<g id=\"node-0000\"><title>координатор\n0000</title>"
            "<circle cx=\"60\" cy=\"60\" r=\"12\" fill=\"#9ecae1\" stroke=\"#404040\"/>"
            "<text x=\"60\" y=\"86\">координатор</text><text x=\"60\" y=\"100\">0000</text></g>\n"
            "<g id=\"node-0001\"><title>2&lt;&amp;&gt;&apos;&quot;\n0001\nсеть</title>"
            "<circle cx=\"60\" cy=\"160\" r=\"12\" fill=\"#f08080\" stroke=\"#404040\"/>"
            "<text x=\"60\" y=\"186\">2&lt;&amp;&gt;&apos;&quot;</text><text x=\"60\" y=\"200\">0001</text></g>\n"
            "</g>\n"
            "</svg>\n");
}

TEST(NetworkSvg, CutLoopIsADashedLine) {
  // Router 1 names itself as parent, so its cut loop is a zero-length dashed line at its own
  // centre (280,160), and the unknown-parent node is drawn.
  const std::string svg = NetworkSvg({Router(L"A", 1, 1, 0, L"s")});
  EXPECT_NE(svg.find("<line x1=\"280\" y1=\"160\" x2=\"280\" y2=\"160\" stroke-dasharray=\"4 3\"/>\n"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g id=\"node-unknown\"><title>неизвестный родитель</title>"), std::string::npos);
}

}  // namespace
