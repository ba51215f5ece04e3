/*
 * Tests the file that records an install folder in the system directory named by
 * QUILLMERE_SYSTEM_DIR: a four-byte little-endian count of bytes, then the folder in UTF-16 with
 * no terminator. The fixture points that variable at sys/tem inside a fresh temporary directory,
 * which the first two tests never create, so the writer makes it. The tests check the bytes, that
 * a link or other entry in the file's place is replaced and not followed, that a file already
 * holding exactly the right bytes is left untouched, and that a failed write on a full disk leaves
 * the old file whole.
 */
#include "db/path_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "db/catalogue.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_dir.h"

namespace {

class PathFile : public ::testing::Test {
 protected:
  // Setting the variable in SetUp and clearing it in TearDown keeps each test's path file inside
  // its own temporary directory.
  void SetUp() override { ::setenv("QUILLMERE_SYSTEM_DIR", (dir_ / "sys/tem").c_str(), 1); }
  void TearDown() override { ::unsetenv("QUILLMERE_SYSTEM_DIR"); }
  std::string Written() const { return dir_.Read("sys/tem/quillmere.pth"); }

  qmtest::TempDir dir_;
};

TEST_F(PathFile, HoldsTheByteCountThenUtf16WithoutTerminator) {
  using namespace std::string_literals;
  struct Case {
    std::u16string folder;
    std::string bytes;
  } cases[] = {
      // 13 characters: 30 bytes, the count 26.
      {u"/opt/Verses/x", "\x1A\0\0\0/\0o\0p\0t\0/\0V\0e\0r\0s\0e\0s\0/\0x\0"s},
      {u"/", "\x02\0\0\0/\0"s},
      {u"/caf\u00E9", "\x0A\0\0\0/\0c\0a\0f\0\xE9\0"s},
      {u"/\U0001D538", "\x06\0\0\0/\0\x35\xD8\x38\xDD"s},  // a pair of surrogates
      // Written second after a longer one: replaced, not appended.
      {u"/a", "\x04\0\0\0/\0a\0"s},
      {u"/a", "\x04\0\0\0/\0a\0"s},
  };
  // Each write replaces the whole file, so a longer folder before a shorter one leaves no stale
  // bytes. The count is twice the UTF-16 units: /café is five units, 10 bytes, while U+1D538 is
  // the surrogate pair D835 DD38, stored low byte first.
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePathFileFor(CString(c.folder)));
    EXPECT_EQ(Written(), c.bytes) << CString(c.folder).ToUtf8();
  }
}

TEST_F(PathFile, RecordsTheInstallFolderAndReportsFailure) {
  ASSERT_TRUE(WritePathFile());
  CString dir = GetInstallDir();
  std::string bytes = Written();
  // The file is the four-byte count plus two bytes for each UTF-16 unit of the install folder,
  // with nothing after it.
  ASSERT_EQ(bytes.size(), 4u + 2u * static_cast<size_t>(dir.GetLength()));
  // The count is little-endian, so its first byte is the low byte of twice the length.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), (2 * dir.GetLength()) & 0xFF);
  EXPECT_EQ(GetPathFilePath(), dir_.Wide("sys/tem/quillmere.pth"));

  // A plain file named blocker makes blocker/sys impossible to create as a directory, so the write
  // must report failure.
  dir_.Write("blocker", "");
  ::setenv("QUILLMERE_SYSTEM_DIR", (dir_ / "blocker/sys").c_str(), 1);
  EXPECT_FALSE(WritePathFile());
}

// A link planted where the path file goes is replaced by the file; the file
// it pointed to is not written.
TEST_F(PathFile, APlantedLinkIsReplacedNotFollowed) {
  // The first write creates sys/tem, so the link can then be planted in the file's place.
  ASSERT_TRUE(WritePathFileFor(u"/first"));
  dir_.Write("victim", "not to be touched");
  const std::string pth = dir_ / "sys/tem/quillmere.pth";
  std::filesystem::remove(pth);
  std::filesystem::create_symlink(dir_ / "victim", pth);
  // The write must succeed, leave victim with its text and put a regular file where the link was.
  ASSERT_TRUE(WritePathFileFor(u"/a"));
  EXPECT_EQ(dir_.Read("victim"), "not to be touched");
  EXPECT_FALSE(std::filesystem::is_symlink(pth));
  EXPECT_EQ(Written(), std::string("\x04\0\0\0/\0a\0", 8));
}

// A file that already holds exactly what would be written is left as it is
// (same file, same time of change); anything else in its place is replaced.
TEST_F(PathFile, LeftAloneOnlyWhenItHoldsExactlyItsBytes) {
  using namespace std::string_literals;
  const std::string written = "\x04\0\0\0/\0a\0"s;  // the file for "/a"
  const std::string pth = dir_ / "sys/tem/quillmere.pth";
  const std::string elsewhere = dir_ / "elsewhere";
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool leftAlone;
  } cases[] = {
      {"the same bytes",
       [&] {
         dir_.Write("sys/tem/quillmere.pth", written);
         // Fixing the mode at 0644 makes this file match in mode as well as bytes, the one case
         // that should be left alone.
         ASSERT_EQ(::chmod(pth.c_str(), 0644), 0);
       },
       true},
      {"another folder of the same length", [&] { dir_.Write("sys/tem/quillmere.pth", "\x04\0\0\0/\0b\0"s); }, false},
      {"the same bytes and one more", [&] { dir_.Write("sys/tem/quillmere.pth", written + "x"); }, false},
      {"the bytes cut short", [&] { dir_.Write("sys/tem/quillmere.pth", written.substr(0, 7)); }, false},
      {"an empty file", [&] { dir_.Write("sys/tem/quillmere.pth", ""); }, false},
      {"the same bytes, readable by its owner only",
       [&] {
         dir_.Write("sys/tem/quillmere.pth", written);
         // Same bytes but mode 0600; every case must end with mode 0644, so this file has to be
         // replaced.
         std::filesystem::permissions(pth, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
       },
       false},
      {"a link to a file of the same bytes",
       [&] {
         dir_.Write("elsewhere", written);
         // A link to the right bytes still counts as something else in the file's place.
         std::filesystem::create_symlink(elsewhere, pth);
       },
       false},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(pth.c_str(), 0644), 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty sys/tem and no elsewhere, so nothing planted by an earlier
    // case remains.
    std::filesystem::remove_all(dir_ / "sys");
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(dir_ / "sys/tem");
    c.plant();
    // Marked with a time of change long past: a rewrite gives it a new one.
    const timespec longAgo[2] = {{1000, 0}, {1000, 0}};
    // AT_SYMLINK_NOFOLLOW stamps the entry itself, so in the link case the link, not elsewhere,
    // gets the old time.
    ASSERT_EQ(::utimensat(AT_FDCWD, pth.c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
    struct stat before;
    // lstat records the entry's own inode, not that of a link's target.
    ASSERT_EQ(::lstat(pth.c_str(), &before), 0);

    ASSERT_TRUE(WritePathFileFor(u"/a"));

    struct stat after;
    ASSERT_EQ(::lstat(pth.c_str(), &after), 0);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(Written(), written);
    // A file left alone keeps its inode and the old time of change; a replacement gets a new inode
    // and a rewrite in place a new time, so either one counts as touched.
    const bool untouched = after.st_ino == before.st_ino && after.st_mtim.tv_sec == 1000;
    EXPECT_EQ(untouched, c.leftAlone);
    // Where a link pointed to elsewhere, its target must still hold what was planted there.
    if (std::filesystem::exists(elsewhere)) {
      EXPECT_EQ(dir_.Read("elsewhere"), written);
    }
  }
}

// On a full disk the write fails and the file written before stays whole.
TEST_F(PathFile, AFullDiskLeavesTheOldFile) {
  // Here the system directory is sys itself, so the file lies directly in the folder the full-disk
  // helper works on.
  const std::string folder = dir_ / "sys";
  std::filesystem::create_directories(folder);
  ::setenv("QUILLMERE_SYSTEM_DIR", folder.c_str(), 1);
  const std::string answer = qmtest::WithFullDisk(
      folder, [](const std::string&) { WritePathFileFor(u"/old"); },
      [](const qmtest::FullDisk& disk) -> std::string {
        // The file written for /old is 12 bytes: the four-byte count and four UTF-16 units.
        const std::string before = qmtest::ReadWhole(disk.folder + "/quillmere.pth");
        if (before.size() != 12) return "no file to begin with";
        if (WritePathFileFor(u"/a/longer/folder")) return "the write on a full disk said it succeeded";
        if (qmtest::ReadWhole(disk.folder + "/quillmere.pth") != before) return "the old file changed";
        // Only the path file and filler may remain, so anything the failed write created beside
        // the file must be gone.
        for (const auto& entry : std::filesystem::directory_iterator(disk.folder)) {
          const std::string name = entry.path().filename().string();
          if (name != "quillmere.pth" && name != "filler") return "left behind: " + name;
        }
        // An empty answer means every check passed; otherwise it is the message of the first check
        // that failed, shown by the expectation below.
        return {};
      });
  EXPECT_EQ(answer, "");
}

}  // namespace
