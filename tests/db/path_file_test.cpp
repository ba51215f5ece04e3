#include "db/path_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "db/catalogue.h"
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

}  // namespace
