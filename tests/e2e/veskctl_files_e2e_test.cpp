// The files veskctl writes: a backup lands on a regular file or on the target of a link, and
// never replaces a device, a FIFO or a folder (refused before the modem is read).
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "veskctl_e2e_fixture.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t LinkMode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST_F(VeskE2eTest, BackupRefusesWhatIsNoRegularFile) {
  StartSim();
  const std::string dir = m_folder.Path();
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(dir + "/folder");
  std::vector<std::string> paths = {dir + "/fifo", dir + "/folder"};
  // A private device node with the numbers of /dev/null: as root the backup used to turn it
  // into a regular file.
  const bool haveDevice = ::mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (haveDevice) paths.push_back(dir + "/null");
  for (const std::string& path : paths) {
    const mode_t before = LinkMode(path);
    const auto r = Ctl({"backup", path});
    EXPECT_EQ(r.exitCode, 2) << path << "\n" << r.err;
    EXPECT_EQ(Lines(r.err).back(), "не удаётся записать профиль " + path + ": не обычный файл, ничего не записано");
    EXPECT_EQ(LinkMode(path), before) << path;
  }
  EXPECT_EQ(RequestsSeen(), 0u) << "refused before the modem is read";
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/folder"));
  if (!haveDevice) GTEST_SKIP() << "no device node: this user may not use mknod";
}

TEST_F(VeskE2eTest, BackupThroughALinkWritesItsTarget) {
  StartSim();
  const std::string dir = m_folder.Path();
  std::filesystem::create_directories(dir + "/kept");
  std::ofstream(dir + "/kept/modem.json") << "old";
  std::filesystem::create_symlink("kept/modem.json", dir + "/modem.json");
  const auto r = Ctl({"backup", dir + "/modem.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(S_ISLNK(LinkMode(dir + "/modem.json")));
  const nlohmann::json profile = nlohmann::json::parse(ReadAll(dir + "/kept/modem.json"));
  EXPECT_EQ(profile["identity"]["serialNumber"], "100000001");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/kept"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"modem.json"});
}

}  // namespace
