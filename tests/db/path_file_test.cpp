#include "db/path_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "db/catalogue.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_dir.h"

namespace {

class PathFile : public ::testing::Test {
 protected:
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
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePathFileFor(CString(c.folder)));
    EXPECT_EQ(Written(), c.bytes) << CString(c.folder).ToUtf8();
  }
}

TEST_F(PathFile, RecordsTheInstallFolderAndReportsFailure) {
  ASSERT_TRUE(WritePathFile());
  CString dir = GetInstallDir();
  std::string bytes = Written();
  ASSERT_EQ(bytes.size(), 4u + 2u * static_cast<size_t>(dir.GetLength()));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), (2 * dir.GetLength()) & 0xFF);
  EXPECT_EQ(GetPathFilePath(), dir_.Wide("sys/tem/quillmere.pth"));

  dir_.Write("blocker", "");
  ::setenv("QUILLMERE_SYSTEM_DIR", (dir_ / "blocker/sys").c_str(), 1);
  EXPECT_FALSE(WritePathFile());
}

// A link planted where the path file goes is replaced by the file; the file
// it pointed to is not written.
TEST_F(PathFile, APlantedLinkIsReplacedNotFollowed) {
  ASSERT_TRUE(WritePathFileFor(u"/first"));
  dir_.Write("victim", "not to be touched");
  const std::string pth = dir_ / "sys/tem/quillmere.pth";
  std::filesystem::remove(pth);
  std::filesystem::create_symlink(dir_ / "victim", pth);
  ASSERT_TRUE(WritePathFileFor(u"/a"));
  EXPECT_EQ(dir_.Read("victim"), "not to be touched");
  EXPECT_FALSE(std::filesystem::is_symlink(pth));
  EXPECT_EQ(Written(), std::string("\x04\0\0\0/\0a\0", 8));
}

// On a full disk the write fails and the file written before stays whole.
TEST_F(PathFile, AFullDiskLeavesTheOldFile) {
  const std::string folder = dir_ / "sys";
  std::filesystem::create_directories(folder);
  ::setenv("QUILLMERE_SYSTEM_DIR", folder.c_str(), 1);
  const std::string answer = qmtest::WithFullDisk(
      folder, [](const std::string&) { WritePathFileFor(u"/old"); },
      [](const qmtest::FullDisk& disk) -> std::string {
        const std::string before = qmtest::ReadWhole(disk.folder + "/quillmere.pth");
        if (before.size() != 12) return "no file to begin with";
        if (WritePathFileFor(u"/a/longer/folder")) return "the write on a full disk said it succeeded";
        if (qmtest::ReadWhole(disk.folder + "/quillmere.pth") != before) return "the old file changed";
        for (const auto& entry : std::filesystem::directory_iterator(disk.folder)) {
          const std::string name = entry.path().filename().string();
          if (name != "quillmere.pth" && name != "filler") return "left behind: " + name;
        }
        return {};
      });
  EXPECT_EQ(answer, "");
}

}  // namespace
