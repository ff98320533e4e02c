// The .reg store as the system registry of Linux: $XDG_CONFIG_HOME/veskConfig, with the
// COM-name map behind SERIALCOMM, and what only a POSIX file system can do to it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "settings/connection_settings.h"
#include "settings/reg_file_format.h"
#include "settings/reg_file_registry.h"
#include "settings/settings_texts.h"
#include "temp_folder.h"

namespace {

const std::string KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig";

// XDG_CONFIG_HOME points at the temporary folder, so the system registry's store is expected at
// veskConfig/HKEY_LOCAL_MACHINE.reg inside it.
struct SettingsStoreTest : ::testing::Test {
  TempFolder temp;
  ScopedEnv xdg{"XDG_CONFIG_HOME", temp.Path()};
  std::string folder = temp / "veskConfig";
  std::string file = folder + "/HKEY_LOCAL_MACHINE.reg";

  // Each store gets a fresh system registry, so nothing is carried between calls except the file.
  void Store(ConnectionList which, std::vector<std::wstring> items, int selection, bool expected = true) {
    std::unique_ptr<Registry> registry = MakeSystemRegistry();
    VectorComboList list(std::move(items));
    list.SetSelection(selection);
    EXPECT_EQ(StoreConnectionChoice(*registry, which, list), expected);
  }
};

}  // namespace

// A store file built from nothing has a CRLF header and a blank line, then the key, then the
// values in the order they were first stored, then a closing blank line. The port is written as
// hex(1): the ASCII bytes of COM3 followed by four zero bytes.
TEST_F(SettingsStoreTest, FreshFileHoldsTheExactBytes) {
  Store(ConnectionList::PORT, {L"COM1", L"COM3"}, 1);
  Store(ConnectionList::SPEED, {L"1200", L"2400", L"4800", L"9600", L"14400", L"19200", L"38400", L"115200"}, 7);
  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 2);
  Store(ConnectionList::STOP_BITS, {L"1", L"2"}, 0);
  Store(ConnectionList::DATA_BITS, {L"8", L"9"}, 1);

  EXPECT_EQ(ReadFileText(file),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig]\r\n"
            "\"lastComPort\"=hex(1):43,4f,4d,33,00,00,00,00\r\n"
            "\"lastComSpeed\"=dword:00000007\r\n"
            "\"lastComParity\"=dword:00000002\r\n"
            "\"lastComBStop\"=dword:00000000\r\n"
            "\"lastComBData\"=dword:00000001\r\n"
            "\r\n");

  // Read back the way veskctl and the main window do; COM3 is a link of the COM-name map to
  // a terminal.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  char device[128] = {};
  ASSERT_EQ(::ptsname_r(terminal, device, sizeof device), 0);
  std::filesystem::create_directories(folder + "/dosdevices");
  // The slave device of a new pseudo-terminal is linked as dosdevices/com3 in the store folder,
  // which gives the name map a COM3 entry when the choice is loaded.
  ASSERT_EQ(::symlink(device, (folder + "/dosdevices/com3").c_str()), 0);
  std::unique_ptr<Registry> registry = MakeSystemRegistry();
  const ConnectionChoice choice = LoadConnectionChoice(*registry);
  ::close(terminal);
  EXPECT_EQ(choice.portName, L"COM3");
  // The stored indexes map to line settings: speed 7 is 115200, parity 2 is ODD, data-bits index 1
  // is 9, and stop-bits index 0 is ONE.
  EXPECT_EQ(choice.line, (LineSettings{115200, Parity::ODD, 9, StopBits::ONE}));
}

// For every case the reader gets no key and the defaults, speed index 7 and parity 0. Where the
// file has real contents, a store must fail and leave those bytes untouched.
TEST_F(SettingsStoreTest, MissingMalformedOrUnreadableFileGivesDefaultsAndIsNotOverwritten) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing", ""},
      {"malformed", "Windows Registry Editor Version 5.00\r\n\r\n[" + KEY + "]\r\n\"lastComSpeed\"=dword:zz\r\n"},
      {"unreadable (a folder)", "<dir>"},
      {"unreadable (a FIFO nobody writes)", "<fifo>"},
  };
  for (const auto& [title, content] : cases) {
    SCOPED_TRACE(title);
    // Each case starts from an empty folder so the previous case's file, directory or FIFO is
    // gone.
    std::filesystem::remove_all(folder);
    if (content == "<dir>") {
      std::filesystem::create_directories(file);
    } else if (content == "<fifo>") {
      std::filesystem::create_directories(folder);
      // Nothing ever opens this FIFO for writing. The store must fail, and it must return rather
      // than wait on the FIFO, before the read below is tried.
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1, false);
    } else if (!content.empty()) {
      WriteFileText(file, content);
    }
    std::unique_ptr<Registry> registry = MakeSystemRegistry();
    EXPECT_FALSE(registry->OpenKey(SETTINGS_KEY_PATH, KeyAccess::READ));
    const ConnectionChoice choice = LoadConnectionChoice(*registry);
    EXPECT_EQ(choice.speedIndex, 7);
    EXPECT_EQ(choice.parityIndex, 0);

    // Only the malformed case has real contents; the "<"-marked cases are a folder or a FIFO, and
    // the missing case has no file.
    if (!content.empty() && content[0] != '<') {
      Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1, false);
      EXPECT_EQ(ReadFileText(file), content);
    }
  }
}

// A regular file sits where the store folder should be. The store fails and leaves that file
// alone, and loading falls back to parity 0.
TEST_F(SettingsStoreTest, UnwritableFolderStoresNothingQuietly) {
  WriteFileText(folder, "a file where the folder should be");
  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 2, false);
  EXPECT_EQ(ReadFileText(folder), "a file where the folder should be");
  EXPECT_EQ(LoadConnectionChoice(*MakeSystemRegistry()).parityIndex, 0);
}

TEST_F(SettingsStoreTest, ReadOnlyFolderStoresNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1);
  const std::string before = ReadFileText(file);
  // With the folder made read-only, the second store must fail; the file keeps the bytes of the
  // first.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 0, false);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(ReadFileText(file), before);
}

// Only names of the form HKEY_LOCAL_MACHINE.reg. plus exactly six letters or digits are treated as
// temporary files. Those with no flock held are removed by the next store. A held one, other
// suffixes, other base names, a symlink and a directory are all kept.
TEST_F(SettingsStoreTest, TemporaryFilesOfKilledWritersGoHeldOnesStay) {
  // A writer killed between its temporary file and the rename leaves the file unlocked.
  const std::string abandoned[] = {"HKEY_LOCAL_MACHINE.reg.a1B2c3", "HKEY_LOCAL_MACHINE.reg.ZZZZZZ"};
  for (const auto& name : abandoned) WriteFileText(folder + "/" + name, "Windows Registry Editor Version 5.00\r\n");
  // A live writer holds the lock of its temporary file.
  const std::string held = folder + "/HKEY_LOCAL_MACHINE.reg.q7W8e9";
  WriteFileText(held, "being written");
  const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // An exclusive flock on the file marks its writer as still alive.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Names that are not temporary files of this store, and a link that is not a file.
  const std::string others[] = {"HKEY_LOCAL_MACHINE.reg.bak", "HKEY_LOCAL_MACHINE.reg.a1B2c3d",
                                "HKEY_LOCAL_MACHINE.reg.a1-2c3", "OTHER.reg.a1B2c3", "HKEY_LOCAL_MACHINE.regXa1B2c3"};
  for (const auto& name : others) WriteFileText(folder + "/" + name, "kept");
  ASSERT_EQ(::symlink("HKEY_LOCAL_MACHINE.reg.bak", (folder + "/HKEY_LOCAL_MACHINE.reg.L1nk00").c_str()), 0);
  std::filesystem::create_directories(folder + "/HKEY_LOCAL_MACHINE.reg.d1r000");

  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 1);

  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.insert(entry.path().filename());
  std::set<std::string> expected(std::begin(others), std::end(others));
  expected.insert({"HKEY_LOCAL_MACHINE.reg", "HKEY_LOCAL_MACHINE.reg.q7W8e9", "HKEY_LOCAL_MACHINE.reg.L1nk00",
                   "HKEY_LOCAL_MACHINE.reg.d1r000"});
  // Exactly the two abandoned files are gone, and the store still succeeded, as the parity read
  // below shows.
  EXPECT_EQ(left, expected);
  EXPECT_EQ(ReadFileText(held), "being written");
  EXPECT_EQ(LoadConnectionChoice(*MakeSystemRegistry()).parityIndex, 1);

  // Once its writer has gone, the next store removes it.
  ::close(holder);
  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 2);
  EXPECT_FALSE(std::filesystem::exists(held));
}

TEST_F(SettingsStoreTest, ReplacedFileKeepsItsMode) {
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u) << "a new store file";
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0600}}) {
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    for (const int selection : {1, 0}) {
      // The comma operator calls stat and then takes the inode number, giving the file's identity
      // before this store.
      const ino_t before = (::stat(file.c_str(), &info), info.st_ino);
      Store(ConnectionList::SPEED, {L"1200", L"2400"}, selection);
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      // Each store replaces the file with a new inode instead of writing into it, and the new file
      // keeps the mode set with chmod; a file made from nothing gets 0644.
      EXPECT_NE(info.st_ino, before) << "the file is replaced, not written in place";
      EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    }
  }
}

// An empty file reads as an empty store with the defaults; the first store then writes the full
// header around its one value.
TEST_F(SettingsStoreTest, AnEmptyFileIsAnEmptyStore) {
  WriteFileText(file, "");
  EXPECT_EQ(LoadConnectionChoice(*MakeSystemRegistry()).speedIndex, 7);
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1);
  EXPECT_EQ(ReadFileText(file),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrelo\\veskConfig]\r\n"
            "\"lastComSpeed\"=dword:00000001\r\n"
            "\r\n");
  EXPECT_EQ(LoadConnectionChoice(*MakeSystemRegistry()).speedIndex, 1);
}

// When the store path is a symlink, storing writes to the link's target and leaves the link in
// place.
TEST_F(SettingsStoreTest, AStoreThatIsALinkStaysALink) {
  // The settings kept in a folder of their own (a dotfiles repository), linked into place.
  const std::string kept = temp / "dotfiles/veskConfig.reg";
  WriteFileText(kept, "");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::symlink(kept.c_str(), file.c_str()), 0);
  Store(ConnectionList::PARITY, {L"нет", L"чет", L"нечет"}, 2);
  Store(ConnectionList::SPEED, {L"1200", L"2400"}, 1);
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_NE(ReadFileText(kept).find("\"lastComSpeed\"=dword:00000001"), std::string::npos);
  const ConnectionChoice choice = LoadConnectionChoice(*MakeSystemRegistry());
  EXPECT_EQ(choice.parityIndex, 2);
  EXPECT_EQ(choice.speedIndex, 1);
}
