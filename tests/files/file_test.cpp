#include "platform/files/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/answer_unless_stuck.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadAll(CFile& file) {
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  return bytes;
}

TEST(CFile, WritesReadsSeeksAndReportsLength) {
  qmtest::TempDir dir;
  CFile file;
  ASSERT_TRUE(file.Open(dir.Wide("f.bin"), CFile::modeCreate | CFile::modeReadWrite));
  const char bytes[] = {'a', '\0', 'b', '\xFF', 'c'};
  ASSERT_TRUE(file.Write(bytes, sizeof bytes));
  EXPECT_EQ(file.GetLength(), sizeof bytes);
  EXPECT_EQ(file.Seek(-2, CFile::end), 3);
  char tail[8] = {};
  EXPECT_EQ(file.Read(tail, sizeof tail), 2u);  // short read at the end of the file
  EXPECT_EQ(std::string(tail, 2), "\xFF" "c");
  EXPECT_EQ(file.Seek(1, CFile::begin), 1);
  EXPECT_EQ(file.Seek(1, CFile::current), 2);
  EXPECT_EQ(file.GetPosition(), 2u);
  EXPECT_EQ(ReadAll(file), std::string(bytes, sizeof bytes));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(tail, 1), 0u);
  EXPECT_FALSE(file.Write(tail, 1));
}

TEST(CFile, CreateTruncatesUnlessNoTruncateAndPlainOpenNeedsAFile) {
  qmtest::TempDir dir;
  dir.Write("f", "old contents");
  CFile file;
  ASSERT_TRUE(file.Open(dir.Wide("f"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
  EXPECT_EQ(ReadAll(file), "old contents");
  ASSERT_TRUE(file.Open(dir.Wide("f"), CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 0u);
  file.Close();
  EXPECT_FALSE(file.Open(dir.Wide("missing"), CFile::modeRead));
  EXPECT_FALSE(file.Open(dir.Wide("missing"), CFile::modeReadWrite));
  EXPECT_FALSE(file.Open(dir.Wide("no-folder/f"), CFile::modeCreate | CFile::modeWrite));
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(file.Open(dir.Wide("folder"), CFile::modeRead));
  EXPECT_FALSE(file.IsOpen());
}

TEST(CFile, APipeInPlaceOfAFileIsRefusedAtOnce) {
  qmtest::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.gbd").c_str(), 0600), 0);
  const UINT modes[] = {CFile::modeRead, CFile::modeReadWrite, CFile::modeWrite,
                        CFile::modeCreate | CFile::modeWrite};
  for (UINT mode : modes) {
    EXPECT_EQ(qmtest::AnswerUnlessStuck([&] {
                CFile file;
                return file.Open(dir.Wide("pipe.gbd"), mode) != FALSE;
              }),
              "no")
        << std::hex << mode;
  }
}

TEST(CFile, LastComponentMatchesWithoutRegardToCase) {
  qmtest::TempDir dir;
  dir.Write("niv.gbd", "lower");
  CFile file;
  ASSERT_TRUE(file.Open(dir.Wide("NIV.GBD"), CFile::modeRead));
  EXPECT_EQ(ReadAll(file), "lower");
  EXPECT_EQ(file.GetFilePath(), dir.Wide("NIV.GBD"));
  // Creating under another case writes the existing file, as the device does.
  ASSERT_TRUE(file.Open(dir.Wide("Niv.Gbd"), CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(file.Write("new", 3));
  file.Close();
  EXPECT_EQ(dir.Read("niv.gbd"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "Niv.Gbd"));
}

TEST(CFile, ShareModesRefuseEachOtherAndClosingReleases) {
  qmtest::TempDir dir;
  dir.Write("f", "keep me");
  const UINT alone = CFile::modeReadWrite;  // no share flag: nobody else
  const UINT reader = CFile::modeRead | CFile::shareDenyWrite;
  const UINT open = CFile::modeRead | CFile::shareDenyNone;
  struct Case {
    UINT first, second;
    bool bothOpen;
  } cases[] = {
      {alone, alone, false},
      {alone, reader, false},
      {reader, alone, false},
      {reader, reader, true},
      {open, reader, true},
      {CFile::modeRead | CFile::shareExclusive, open, false},
  };
  for (const auto& c : cases) {
    CFile first, second;
    ASSERT_TRUE(first.Open(dir.Wide("f"), c.first));
    EXPECT_EQ(second.Open(dir.Wide("f"), c.second) != FALSE, c.bothOpen)
        << std::hex << c.first << " then " << c.second;
  }
  {
    CFile holder;
    ASSERT_TRUE(holder.Open(dir.Wide("f"), alone));
    CFile creator;
    // A refused create must not empty the file it could not have.
    EXPECT_FALSE(creator.Open(dir.Wide("f"), CFile::modeCreate | CFile::modeWrite));
  }  // the destructor closes and unlocks
  EXPECT_EQ(dir.Read("f"), "keep me");
  CFile again;
  EXPECT_TRUE(again.Open(dir.Wide("f"), alone));
}

TEST(CFile, MoveHandsOverTheOpenFile) {
  qmtest::TempDir dir;
  dir.Write("f", "abc");
  CFile a;
  ASSERT_TRUE(a.Open(dir.Wide("f"), CFile::modeRead));
  CFile b(std::move(a));
  EXPECT_FALSE(a.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(ReadAll(b), "abc");
}

}  // namespace
