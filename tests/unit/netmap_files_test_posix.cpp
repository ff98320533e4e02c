// The network map's files read back by the programs made for them: the DOT graph laid out by
// Graphviz (`dot -Tjson`), the SVG picture parsed by xmllint. Both programs are installed by
// scripts/setup.sh.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "netmap/dot_writer.h"
#include "netmap/svg_writer.h"
#include "temp_folder.h"

namespace {

// The serial is '2000' followed by 10000 + address, so address 1 gives 200010001. The status text
// carries the code, so labels can be checked.
RouterEntry Router(int32_t address, int32_t parent, int32_t code) {
  RouterEntry entry;
  entry.m_serialNumber = L"2000" + std::to_wstring(10000 + address);
  entry.m_networkAddress = address;
  entry.m_parentAddress = parent;
  entry.m_statusCode = code;
  entry.m_status = L"статус " + std::to_wstring(code);
  return entry;
}

// status stays -1 when the pipe could not be opened or the program did not exit normally;
// otherwise it holds the exit code.
struct Ran {
  int status = -1;
  std::string out;
};

// Runs a shell command and takes its standard output.
Ran Run(const std::string& command) {
  Ran ran;
  // Reads standard output to its end before pclose collects the exit status. Callers append 2>&1,
  // so error text lands in out and shows in failure messages.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.out.append(buffer, got);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Nodes by name with their label and fill colour; edges as tail and head names, kept in a set so
// order and duplicates do not matter.
struct Graph {
  std::map<std::string, std::pair<std::string, std::string>> nodes;  // name: label, fill
  std::set<std::pair<std::string, std::string>> edges;               // tail, head
};

// The DOT text as Graphviz reads it.
Graph LaidOut(const std::string& dot) {
  // Writes the DOT text to a temporary folder and has dot lay it out as JSON. After a failed run
  // the graph comes back empty, so the caller's content checks fail too.
  TempFolder folder;
  Write(folder / "map.dot", dot);
  const Ran ran = Run("dot -Tjson " + (folder / "map.dot") + " 2>&1");
  EXPECT_EQ(ran.status, 0) << ran.out;
  Graph graph;
  if (ran.status != 0) return graph;
  const nlohmann::json json = nlohmann::json::parse(ran.out);
  std::vector<std::string> names;
  // dot numbers nodes by their place in objects, and edges refer to those numbers through tail and
  // head, so the names are kept in that order.
  for (const auto& object : json.value("objects", nlohmann::json::array())) {
    const std::string name = object.at("name");
    names.push_back(name);
    graph.nodes[name] = {object.at("label"), object.at("fillcolor")};
  }
  for (const auto& edge : json.value("edges", nlohmann::json::array()))
    graph.edges.insert({names.at(edge.at("tail")), names.at(edge.at("head"))});
  return graph;
}

// An empty table still gives the coordinator node 0000. The label's \\n is DOT's line-break
// escape, which dot's JSON keeps as two characters.
TEST(NetworkDotInGraphviz, EmptyTable) {
  const Graph graph = LaidOut(NetworkDot({}));
  ASSERT_EQ(graph.nodes.size(), 1u);
  EXPECT_EQ(graph.nodes.at("0000"), std::make_pair(std::string("координатор\\n0000"), std::string("#9ecae1")));
  EXPECT_TRUE(graph.edges.empty());
}

// Seven routers, the coordinator and the unknown-parent node make nine nodes, and status 0, 4, 16
// and 77 give four fill colours. Router 5's parent 0x42 is absent and routers 6 and 7 name each
// other. So 5 and 6 hang from unknown, while both loop edges still appear.
TEST(NetworkDotInGraphviz, StatusClassesMissingParentAndLoop) {
  const std::vector<RouterEntry> routers = {
      Router(0x0001, 0x0000, 0), Router(0x0002, 0x0001, 4), Router(0x0003, 0x0001, 16), Router(0x0004, 0x0000, 77),
      Router(0x0005, 0x0042, 0), Router(0x0006, 0x0007, 0), Router(0x0007, 0x0006, 0),
  };
  const Graph graph = LaidOut(NetworkDot(routers));
  ASSERT_EQ(graph.nodes.size(), 9u);
  EXPECT_EQ(graph.nodes.at("0001"), std::make_pair(std::string("200010001\\n0001\\nстатус 0"), std::string("#8fd18f")));
  EXPECT_EQ(graph.nodes.at("0002").second, "#f5c96b");
  EXPECT_EQ(graph.nodes.at("0003").second, "#f08080");
  EXPECT_EQ(graph.nodes.at("0004").second, "#c8c8c8");
  EXPECT_EQ(graph.nodes.at("unknown").first, "неизвестный родитель");
  const std::set<std::pair<std::string, std::string>> edges = {
      {"0000", "0001"},    {"0001", "0002"},    {"0001", "0003"}, {"0000", "0004"},
      {"unknown", "0005"}, {"unknown", "0006"}, {"0007", "0006"}, {"0006", "0007"},
  };
  EXPECT_EQ(graph.edges, edges);
}

// The serial holds a quote, a backslash, é and a trailing NUL. dot returns the quote plain, the
// backslash doubled, é as its UTF-8 bytes and the NUL as U+FFFD.
TEST(NetworkDotInGraphviz, LabelsWithQuotesBackslashesAndLatin1) {
  RouterEntry router = Router(0x0001, 0x0000, 0);
  router.m_serialNumber = std::wstring(L"q\"b\\N\u00e9") + L'\0';
  const Graph graph = LaidOut(NetworkDot({router}));
  ASSERT_EQ(graph.nodes.count("0001"), 1u);
  // Graphviz keeps the label's own escapes: \\ (a backslash) and \n (a new line); the quote is
  // the DOT string's.
  EXPECT_EQ(graph.nodes.at("0001").first, "q\"b\\\\N\xc3\xa9\xef\xbf\xbd\\n0001\\nстатус 0");
}

// Parent k / 4 puts routers 1 to 3 under the coordinator and 4 to 7 under router 1. Every parent
// exists, so there is no unknown node: 256 nodes and 255 edges. Keys are four lowercase hex
// digits, as %04x gives.
TEST(NetworkDotInGraphviz, TwoHundredFiftyFiveRouters) {
  std::vector<RouterEntry> routers;
  for (int k = 1; k <= 255; ++k) routers.push_back(Router(k, k / 4, k % 3 == 0 ? 8 : 0));
  const Graph graph = LaidOut(NetworkDot(routers));
  EXPECT_EQ(graph.nodes.size(), 256u);
  EXPECT_EQ(graph.edges.size(), 255u);
  for (int k = 1; k <= 255; ++k) {
    char child[8], parent[8];
    std::snprintf(child, sizeof child, "%04x", k);
    std::snprintf(parent, sizeof parent, "%04x", k / 4);
    EXPECT_EQ(graph.edges.count({parent, child}), 1u) << child;
  }
}

// xmllint's answer to an XPath count on the SVG text.
std::string SvgCount(const std::string& svg, const std::string& what) {
  // Counts elements by local-name so the SVG namespace does not hide them, and trims the newline
  // that xmllint prints after the number.
  TempFolder folder;
  Write(folder / "map.svg", svg);
  const Ran ran = Run("xmllint --xpath 'count(//*[local-name()=\"" + what + "\"])' " + (folder / "map.svg") + " 2>&1");
  EXPECT_EQ(ran.status, 0) << ran.out;
  return ran.out.substr(0, ran.out.find_last_not_of('\n') + 1);
}

TEST(NetworkSvgInXmllint, WellFormedWithOneCircleAndLineEach) {
  std::vector<RouterEntry> routers;
  // Router 200's parent 0x0999 is absent, which forces an unknown-parent node.
  for (int k = 1; k <= 255; ++k) routers.push_back(Router(k, k == 200 ? 0x0999 : k / 4, 0));
  // XML markup characters and a control character in a serial must still leave the file well
  // formed.
  routers[9].m_serialNumber = L"<&\"'>\u00e9";
  routers[9].m_serialNumber.push_back(L'\x01');
  routers[10].m_parentAddress = 0x000c;
  routers[11].m_parentAddress = 0x000b;  // a loop
  const std::string svg = NetworkSvg(routers);
  // 255 routers, the coordinator and the unknown node give 257 circles and titles.
  EXPECT_EQ(SvgCount(svg, "circle"), "257");  // routers, coordinator, unknown parent
  EXPECT_EQ(SvgCount(svg, "line"), "256");    // one per router, and the cut loop's
  EXPECT_EQ(SvgCount(svg, "title"), "257");
}

}  // namespace
