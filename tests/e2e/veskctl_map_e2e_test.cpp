// veskctl table --format dot|svg against vesksim: the network map as a Graphviz graph on stdout
// (read back by dot) or as an SVG file; the default and JSON outputs unchanged; refusals of
// combinations that say two things, with nothing sent; no file after a failed read.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "veskctl_e2e_fixture.h"

namespace {

using nlohmann::json;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so later
// checks on it fail instead of throwing.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts overlapping occurrences because each search resumes one character after the last hit:
// counting "aa" in "aaa" gives 2, not 1.
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(VeskE2eTest, TableAsDotIsAGraphOfTheRoutersThatGraphvizReads) {
  StartSim({"--routers", "25"});
  const auto r = Ctl({"table", "--format", "dot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind with position 0 can only match at the start, so a result of 0 means the output begins
  // with the graph header.
  EXPECT_EQ(r.out.rfind("digraph network {\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("  \"0000\" [label=\"координатор\\n0000\", fillcolor=\"#9ecae1\"];\n"), std::string::npos);
  EXPECT_NE(r.out.find("  \"0001\" [label=\"200000001\\n0001\\nобщий сброс (не детализированная причина)\", "
                       "fillcolor=\"#8fd18f\"];\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  \"0000\" -> \"0001\";\n"), std::string::npos);
  // Node names are four hex digits, so router 11 is "000b"; this edge shows a router hanging under
  // another router, not only under the coordinator.
  EXPECT_NE(r.out.find("  \"0001\" -> \"000b\";\n"), std::string::npos);  // router 11 under router 1
  // Each of the 25 routers has exactly one parent edge and the coordinator has none, so the arrow
  // count equals the router count.
  EXPECT_EQ(Count(r.out, " -> "), 25u);
  EXPECT_EQ(Lines(r.err).back(), "чтение параметров завершено");

  const std::string path = m_folder.Path() + "/map.dot";
  std::ofstream(path, std::ios::binary) << r.out;
  // Runs the real Graphviz dot on the saved output; a pclose result of 0 means dot exited cleanly,
  // so it accepted the graph as valid.
  FILE* pipe = popen(("dot -Tjson " + path).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string laidOut;
  char buffer[4096];
  // Reads until fread returns 0, which covers both end of output and a read error.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) laidOut.append(buffer, got);
  ASSERT_EQ(pclose(pipe), 0);
  const json graph = json::parse(laidOut);
  // 26 objects are the coordinator plus the 25 routers, and the 25 edges match the arrow count
  // above.
  EXPECT_EQ(graph["objects"].size(), 26u);
  EXPECT_EQ(graph["edges"].size(), 25u);
}

TEST_F(VeskE2eTest, TableAsSvgWritesTheFileWithFormatSvgOrSvg) {
  StartSim({"--routers", "12"});
  const std::string first = m_folder.Path() + "/first.svg";
  const auto r = Ctl({"table", "--format", "svg", first});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Lines(r.err).back(), "карта сети записана в " + first);
  const std::string svg = FileText(first);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg;
  // With 12 routers the picture has 13 circles, one per node including the coordinator, and 12
  // lines, one per parent link.
  EXPECT_EQ(Count(svg, "<circle "), 13u);
  EXPECT_EQ(Count(svg, "<line "), 12u);
  // Router 12's node id is hex "000c", and its title holds the serial number and then the short
  // address.
  EXPECT_NE(svg.find("<g id=\"node-000c\"><title>200000012\n000c\n"), std::string::npos);

  const std::string second = m_folder.Path() + "/second.svg";
  const auto again = Ctl({"table", "--svg", second});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // The --svg FILE shorthand must produce a file byte-identical to the one from --format svg FILE.
  EXPECT_EQ(FileText(second), svg);
  // Without a file the picture goes to stdout.
  const auto out = Ctl({"-q", "table", "--format", "svg"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, svg);
}

TEST_F(VeskE2eTest, TableTextAndJsonOutputsStayAsTheyWere) {
  StartSim({"--routers", "3"});
  const auto text = Ctl({"table"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  const auto formatText = Ctl({"table", "--format", "text"});
  EXPECT_EQ(formatText.out, text.out);
  // --format json must match the older --json flag exactly and print one object.
  const auto asJson = Ctl({"--json", "table"});
  ASSERT_EQ(asJson.exitCode, 0) << asJson.err;
  const auto formatJson = Ctl({"table", "--format", "json"});
  ASSERT_EQ(formatJson.exitCode, 0) << formatJson.err;
  EXPECT_EQ(formatJson.out, asJson.out);
  EXPECT_EQ(ContractObjects(formatJson.out).size(), 1u);
}

TEST_F(VeskE2eTest, TableFormatRefusesCombinationsThatSayTwoThingsWithNothingSent) {
  StartSim({"--routers", "3"});
  const std::string file = m_folder.Path() + "/map.svg";
  const std::vector<std::vector<std::string>> refused = {
      {"table", "--format", "png"},
      {"table", file},
      {"table", "--format", "json", file},
      {"table", "--svg", file, "--format", "svg"},
      {"table", "--svg", file, file},
      {"--json", "table", "--format", "dot"},
      {"-p", "COM1", "-p", "COM2", "table", "--format", "dot"},
  };
  for (const auto& args : refused) {
    const auto r = Ctl(args);
    // Every combination must be refused with exit 2; the trace names only the last argument.
    EXPECT_EQ(r.exitCode, 2) << args.back() << "\n" << r.err;
  }
  // Checked after all the refusals: no combination reached the modem or created the file.
  EXPECT_EQ(RequestsSeen(), 0u);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Lines(Ctl({"table", file}).err).back(), "table: FILE только с --format dot или svg");
}

TEST_F(VeskE2eTest, TableMapIsNotWrittenAfterAFailedReadNorIntoAMissingFolder) {
  // The simulator arguments make the INFO TABLE read fail, as the expected message below shows.
  StartSim({"--routers", "20", "--drop-fragment", "2"});
  const std::string file = m_folder.Path() + "/map.svg";
  const auto failed = Ctl({"table", "--svg", file});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(Lines(failed.err).back(), "ошибка чтения: нет ответа на команду INFO TABLE");
  EXPECT_FALSE(std::filesystem::exists(file));
  const auto dot = Ctl({"table", "--format", "dot"});
  EXPECT_EQ(dot.exitCode, 1);
  EXPECT_EQ(dot.out, "");
}

TEST_F(VeskE2eTest, TableMapIntoAFolderThatDoesNotExistFails) {
  StartSim({"--routers", "2"});
  const std::string file = m_folder.Path() + "/missing/map.svg";
  const auto r = Ctl({"table", "--svg", file});
  // A missing parent folder is a write failure with exit 1, not a refused argument (exit 2); the
  // hint starts with the path and a colon, and the system's reason follows.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.err).back().rfind("не удаётся записать карту сети " + file + ": ", 0), 0u) << r.err;
}

}  // namespace
