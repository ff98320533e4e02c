// veskctl with no port named and none stored finds the virtual modem among the ports of the
// COM-name map, says where, and runs the command there.
#include "veskctl_e2e_fixture.h"

using nlohmann::json;

TEST_F(VeskE2eTest, ModemIsFoundWithNoPortNamedOrStored) {
  StartSim({"--com", "5", "--serial", "100000005"});
  const auto r = Ctl({"read", "--json"}, {"VESKCTL_PORT="});  // none: the fixture's COM1 is not seen
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto objects = ContractObjects(r.out);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]["port"], "COM5");
  EXPECT_EQ(objects[0]["serialNumber"], "100000005");
  EXPECT_EQ(objects[0]["search"]["answered"], json::parse(R"(["COM5"])"));
  const auto lines = Lines(r.err);
  ASSERT_GE(lines.size(), 3u) << r.err;
  // The machine's own serial ports may be looked at too: only the start of the line is known.
  EXPECT_EQ(lines[0].rfind("порт не указан, поиск модема: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("COM5"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "модем найден на порту COM5 (115200 8N1)");
  EXPECT_EQ(lines[2], "Порт COM5 открыт");
}

// --progress json: the status texts of a read as JSON lines on stderr, the result as before.
TEST_F(VeskE2eTest, ProgressAsJsonLines) {
  StartSim();
  const auto r = Ctl({"--progress", "json", "read", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ContractObjects(r.out).at(0)["serialNumber"], "100000001");
  std::vector<std::string> expected;
  int step = 0;
  for (const std::string& text : Join({{"Порт COM1 открыт"}, READ_TEXTS, {"чтение параметров завершено"}}))
    expected.push_back(
        json({{"schema", 1}, {"command", "read"}, {"port", "COM1"}, {"progress", text}, {"step", ++step}}).dump());
  EXPECT_EQ(Lines(r.err), expected);
  for (const std::string& line : Lines(r.err)) ContractObjects(line);  // each one of the schema's
}
