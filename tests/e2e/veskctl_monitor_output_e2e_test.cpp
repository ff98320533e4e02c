// veskctl monitor --output FILE: the events appended to the file as JSON lines while they are
// printed, the file reopened on a hang-up signal (log rotation), paths that are refused.
// Real processes, real time; the waits are for conditions, bounded only against a hang.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e_process.h"
#include "veskctl_e2e_fixture.h"

namespace {

const std::vector<std::string> EVENTS = {"--event-every-ms", "100", "--event", "start:16", "--event", "error:8"};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks at the file every 20 ms until it holds at least `count` whole lines; false after a
// bound that only catches a veskctl that hangs.
bool WaitForLines(const std::string& path, size_t count, int boundMs = 60000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    const std::string text = FileText(path);
    const auto whole = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (whole >= count) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class VeskMonitorOutputE2eTest : public VeskE2eTest {
 protected:
  std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }
};

TEST_F(VeskMonitorOutputE2eTest, EventsGoOnInANewFileAfterARenameAndAHangUp) {
  StartSim(EVENTS);
  const std::string log = Path("events.jsonl"), rotated = Path("events.jsonl.1");
  auto ctl = StartCtl({"monitor", "--json", "--output", log});
  ASSERT_TRUE(ctl->WaitForErrLine("мониторинг")) << ctl->Finish(0).err;
  ASSERT_TRUE(WaitForLines(log, 2));
  std::filesystem::rename(log, rotated);
  // Until the signal the events go on in the file renamed away.
  const size_t before = Lines(FileText(rotated)).size();
  ASSERT_TRUE(WaitForLines(rotated, before + 1));
  EXPECT_FALSE(std::filesystem::exists(log));
  ctl->Signal(SIGHUP);
  ASSERT_TRUE(WaitForLines(log, 2));
  ctl->Signal(SIGINT);
  const ProgramResult r = ctl->Finish(HUNG_PROGRAM_BOUND_MS);
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_EQ(Lines(r.err).back(), "операция прервана") << r.err;
  // Every event printed is in the two files, in order, once: the renamed one, then the new one.
  // The last object printed is the run's end.
  const auto objects = ContractObjects(r.out);
  ASSERT_GE(objects.size(), 6u);
  EXPECT_EQ(objects.back()["error"]["code"], "stopped");
  const std::string events = r.out.substr(0, r.out.rfind('\n', r.out.size() - 2) + 1);
  EXPECT_EQ(FileText(rotated) + FileText(log), events);
  for (const auto& j : objects) EXPECT_EQ(j["command"], "monitor");
}

TEST_F(VeskMonitorOutputE2eTest, TheFileTakesJsonLinesWhileTheTerminalTakesTextAndAnOldFileIsKept) {
  StartSim(EVENTS);
  const std::string log = Path("events.jsonl");
  { std::ofstream(log) << "kept\n"; }
  const auto r = Ctl({"monitor", "--count", "3", "--output", log});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto printed = Lines(r.out);
  ASSERT_EQ(printed.size(), 3u) << r.out;
  const auto lines = Lines(FileText(log));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "kept");
  for (size_t i = 0; i < 3; ++i) {
    const auto j = nlohmann::json::parse(lines[i + 1]);
    EXPECT_TRUE(VeskctlSchema().Check(j).empty()) << lines[i + 1];
    // The text line is the same event: its time text, kind and description.
    EXPECT_EQ(printed[i], j["timeText"].get<std::string>() + "  " + j["event"].get<std::string>() + "  " +
                              j["description"].get<std::string>());
  }
}

// A path that is neither a regular file nor a FIFO, or a FIFO nobody reads, is refused before
// the port is opened, without waiting.
TEST_F(VeskMonitorOutputE2eTest, APathThatIsNoFileIsRefusedBeforeThePortOpens) {
  StartSim(EVENTS);
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {m_folder.Path(), std::string("/dev/null"), fifo, Path("no folder/x.jsonl")}) {
    const auto r = Ctl({"monitor", "--count", "1", "--json", "--output", path}, {}, 60000);
    EXPECT_EQ(r.exitCode, 2) << path << "\n" << r.err;
    EXPECT_EQ(r.err.find("Порт COM1 открыт"), std::string::npos) << r.err;
    const auto objects = ContractObjects(r.out);
    ASSERT_EQ(objects.size(), 1u) << r.out;
    EXPECT_EQ(objects[0]["error"]["code"], "invalid_value");
    EXPECT_EQ(objects[0]["error"]["text"].get<std::string>().rfind("--output: не удаётся открыть " + path + ": ", 0),
              0u)
        << objects[0]["error"]["text"];
  }
}

}  // namespace
