// Whole files on POSIX systems: the bounded read, the atomic write and what it refuses to
// replace, the check made before work whose result is written, and the cleaning of temporaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/file_texts.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The names are sorted so a listing compares equal whatever order the directory returns, which
// also exposes any temporary a write left behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  // lstat is used rather than stat so that a symbolic link reports its own type, which lets a test
  // see that a link stayed a link.
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// A private character device (the numbers of /dev/null) in `folder`; empty when this user may
// not make one.
std::string MakeDeviceNode(const std::string& folder) {
  const std::string path = folder + "/null";
  // Making a device node generally needs privilege; on failure the empty result tells the caller
  // to skip that path.
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return {};
  return path;
}

TEST(FileReadTest, ReadsRegularFilesWithinTheBoundAndRefusesTheRest) {
  TempFolder folder;
  WriteFileText(folder / "small", "abc");
  WriteFileText(folder / "exact", std::string(10, 'x'));
  WriteFileText(folder / "large", std::string(11, 'x'));
  WriteFileText(folder / "empty", "");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);  // read at once, no writer waited for
  struct Case {
    std::string name;
    FileReadResult result;
    std::string bytes;
    std::string reason;
  };
  // The bound is 10 bytes: exact holds 10 and is read, large holds 11 and is refused, and the
  // missing file's reason is the system's error text.
  const Case cases[] = {
      {"small", FileReadResult::OK, "abc", ""},
      {"exact", FileReadResult::OK, std::string(10, 'x'), ""},
      {"empty", FileReadResult::OK, "", ""},
      {"large", FileReadResult::TOO_LARGE, "-", file_texts::TOO_LARGE},
      {"missing", FileReadResult::MISSING, "-", "No such file or directory"},
      {"fifo", FileReadResult::NOT_REGULAR, "-", file_texts::NOT_A_REGULAR_FILE},
      {".", FileReadResult::NOT_REGULAR, "-", file_texts::NOT_A_REGULAR_FILE},
  };
  for (const Case& c : cases) {
    // The output starts as "-" so each refused case can show it left the bytes untouched, while
    // the reason starts empty and stays empty on success.
    std::string bytes = "-";
    std::string reason;
    EXPECT_EQ(ReadFileBounded(folder / c.name, 10, &bytes, &reason), c.result) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

TEST(FileWriteTest, NewAndReplacedFilesAreWholeAndKeepTheirPermissions) {
  TempFolder folder;
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(folder / "new", "one", &reason)) << reason;
  EXPECT_EQ(ReadFileText(folder / "new"), "one");
  EXPECT_EQ(ModeOf(folder / "new") & 07777, 0644u);
  WriteFileText(folder / "private", "old");
  ASSERT_EQ(::chmod((folder / "private").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomically(folder / "private", "new", &reason)) << reason;
  EXPECT_EQ(ReadFileText(folder / "private"), "new");
  // The replaced file keeps its old permission bits, 0600, rather than taking the 0644 that the
  // new file got.
  EXPECT_EQ(ModeOf(folder / "private") & 07777, 0600u);
  // Empty contents are a valid write and leave an empty file.
  ASSERT_TRUE(WriteFileAtomically(folder / "private", "", &reason)) << reason;
  EXPECT_EQ(ReadFileText(folder / "private"), "");
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"new", "private"}));  // no temporary left
  // A missing parent folder fails, with the system's error text as the reason.
  EXPECT_FALSE(WriteFileAtomically(folder / "no/such/folder/file", "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // An empty path fails with its own reason.
  EXPECT_FALSE(WriteFileAtomically("", "x", &reason));
  EXPECT_EQ(reason, file_texts::EMPTY_PATH);
}

TEST(FileWriteTest, PiecesMakeOneFileAndAFailedProducerLeavesTheOldOne) {
  TempFolder folder;
  WriteFileText(folder / "log", "old log");
  std::string reason;
  // Each write call adds one piece and an empty piece adds nothing, so the file holds the two
  // lines joined.
  ASSERT_TRUE(WriteFileAtomicallyInPieces(
      folder / "log", [](const FilePieceWriter& write) { return write("a,b\r\n") && write("") && write("1,2\r\n"); },
      &reason))
      << reason;
  EXPECT_EQ(ReadFileText(folder / "log"), "a,b\r\n1,2\r\n");
  // The producer gives up half way (a piece it could not make): the file stays whole.
  EXPECT_FALSE(WriteFileAtomicallyInPieces(
      folder / "log", [](const FilePieceWriter& write) { return write("half") && false; }, &reason));
  // The producer had already written "half" before failing, yet the old contents remain.
  EXPECT_EQ(ReadFileText(folder / "log"), "a,b\r\n1,2\r\n");
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"log"}));  // no temporary left
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // This is set only if the producer runs.
  bool asked = false;
  EXPECT_FALSE(WriteFileAtomicallyInPieces(
      folder / "fifo", [&asked](const FilePieceWriter&) { return asked = true; }, &reason));
  EXPECT_EQ(reason, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN);
  EXPECT_FALSE(asked);  // refused before any piece was made
}

TEST(FileWriteTest, ALinkIsFollowedAndStaysALink) {
  TempFolder folder;
  fs::create_directories(folder / "real");
  WriteFileText(folder / "real/target", "old");
  ASSERT_EQ(::chmod((folder / "real/target").c_str(), 0640), 0);
  fs::create_symlink("real/target", folder / "relative");  // relative to the link's folder
  // chain points to relative, which points to real/target, so this write has to follow two links.
  fs::create_symlink(folder / "relative", folder / "chain");
  // dangling points to a file that does not exist yet.
  fs::create_symlink(folder / "real/later", folder / "dangling");
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(folder / "chain", "through two links", &reason)) << reason;
  // Both links are still links after the write; only the final target's contents changed, and its
  // 0640 bits are kept.
  EXPECT_TRUE(S_ISLNK(ModeOf(folder / "chain")));
  EXPECT_TRUE(S_ISLNK(ModeOf(folder / "relative")));
  EXPECT_EQ(ReadFileText(folder / "real/target"), "through two links");
  EXPECT_EQ(ModeOf(folder / "real/target") & 07777, 0640u);
  // Writing through the dangling link creates its target, real/later, and the link itself stays.
  ASSERT_TRUE(WriteFileAtomically(folder / "dangling", "made", &reason)) << reason;
  EXPECT_TRUE(S_ISLNK(ModeOf(folder / "dangling")));
  EXPECT_EQ(ReadFileText(folder / "real/later"), "made");
  // The folder holds only the two targets, so no temporary was left beside them.
  EXPECT_EQ(Names(folder / "real"), (std::vector<std::string>{"later", "target"}));
  // A link to itself never resolves, and the write reports TOO_MANY_LINKS instead of looping.
  fs::create_symlink("loop", folder / "loop");
  EXPECT_FALSE(WriteFileAtomically(folder / "loop", "x", &reason));
  EXPECT_EQ(reason, file_texts::TOO_MANY_LINKS);
}

TEST(FileWriteTest, WhatIsNoRegularFileIsNeverReplaced) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_directories(folder / "folder");
  fs::create_symlink(folder / "fifo", folder / "link-to-fifo");
  // link-to-fifo covers a link whose final target is not a regular file.
  std::vector<std::string> paths = {folder / "fifo", folder / "folder", folder / "link-to-fifo"};
  const std::string device = MakeDeviceNode(folder.Path());
  if (!device.empty()) paths.push_back(device);
  for (const std::string& path : paths) {
    const mode_t before = ModeOf(path);
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(path, "x", &reason)) << path;
    EXPECT_EQ(reason, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN) << path;
    EXPECT_FALSE(CheckWritableFile(path, &reason)) << path;
    EXPECT_EQ(reason, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN) << path;
    // The lstat mode is unchanged, so no path was replaced by a regular file, and the link is
    // still a link.
    EXPECT_EQ(ModeOf(path), before) << path;
  }
  EXPECT_TRUE(fs::is_empty(folder / "folder"));
  // The skip comes after the loop, so the other paths are still checked when no device node could
  // be made.
  if (device.empty()) GTEST_SKIP() << "no device node: this user may not use mknod";
}

TEST(FileWriteTest, TheCheckBeforeTheWorkFindsWhatTheWriteWouldFail) {
  TempFolder folder;
  WriteFileText(folder / "existing", "x");
  struct Case {
    std::string path;
    bool writable;
    std::string reason;
  };
  // Only paths that a write could complete pass: a new file in an existing folder, or an existing
  // regular file.
  const Case cases[] = {
      {folder / "new.json", true, ""},
      {folder / "existing", true, ""},
      {"", false, file_texts::EMPTY_PATH},
      {folder / "no/such/folder/x.json", false, file_texts::FOLDER_MISSING},
      {folder / "existing/x.json", false, "Not a directory"},
      {folder.Path(), false, file_texts::NOT_A_REGULAR_FILE_NOTHING_WRITTEN},
      {"/proc/version", false, std::string(file_texts::FOLDER_NOT_WRITABLE) + ": "},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CheckWritableFile(c.path, &reason), c.writable) << c.path;
    // Reasons are compared by prefix because the not-writable reason is followed by ": " and the
    // system's text.
    EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.path << ": " << reason;
  }
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"existing"});  // the check leaves nothing
}

TEST(FileWriteTest, OnlyTheTemporariesOfDeadWritersAreRemoved) {
  TempFolder folder;
  WriteFileText(folder / "store", "x");
  // store.abc123 and store.LIVE01 share the store name with a six-character suffix, store.abc has
  // a three-character suffix, and other.abc123 has another base name.
  for (const char* name : {"store.abc123", "store.LIVE01", "store.abc", "other.abc123"})
    WriteFileText(folder / name, "partial");
  const int live = ::open((folder / "store.LIVE01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);  // a writer still at work
  // The removal runs while the lock is held, so store.LIVE01 counts as in use.
  RemoveAbandonedTemporaries(folder / "store");
  ::close(live);
  // Only store.abc123 is gone: the locked file, the shorter suffix and the other base name all
  // stay.
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"other.abc123", "store", "store.LIVE01", "store.abc"}));
}

}  // namespace
