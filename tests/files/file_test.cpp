#include "platform/files/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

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
      // Denying nothing takes no lock: nobody's lock keeps it out.
      {CFile::modeRead | CFile::shareExclusive, open, true},
      {alone, open, true},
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

// Which step a stamp was taken at, judged by its trailing zeros, and whether
// the clock has gone a whole step past it.
TEST(FileIdentity, SettledOnceTheClockIsAWholeStepPastTheChange) {
  struct Case {
    FileTime changed;
    FileTime now;
    bool settled;
  } cases[] = {
      {{100, 123456789}, {100, 123456789}, false},  // the same tick
      {{100, 123456789}, {100, 123456790}, true},
      {{100, 123456789}, {99, 999999999}, false},   // the clock behind the file
      {{100, 120000000}, {100, 129999999}, false},  // 10 ms steps
      {{100, 120000000}, {100, 130000000}, true},
      {{100, 999999990}, {100, 999999999}, false},  // a step into the next second
      {{100, 999999990}, {101, 0}, true},
      {{100, 0}, {101, 999999999}, false},          // whole seconds: two of them
      {{100, 0}, {102, 0}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSettled(c.changed, c.now), c.settled)
        << c.changed.seconds << "." << c.changed.nanoseconds << " at " << c.now.seconds << "."
        << c.now.nanoseconds;
  }
  EXPECT_EQ(StampStepNanoseconds({5, 123456789}), 1);
  EXPECT_EQ(StampStepNanoseconds({5, 500000000}), 100000000);
  EXPECT_EQ(StampStepNanoseconds({5, 0}), 2000000000);
}

TEST(CFile, IdentityNamesTheFileAndTheStateItIsIn) {
  qmtest::TempDir dir;
  FileIdentity none;
  EXPECT_FALSE(CFile().GetIdentity(none));
  dir.Write("f", "abc");
  dir.Write("g", "abc");
  CFile a, b, other;
  ASSERT_TRUE(a.Open(dir.Wide("f"), CFile::modeRead | CFile::shareDenyNone));
  ASSERT_TRUE(b.Open(dir.Wide("F"), CFile::modeRead | CFile::shareDenyNone));
  ASSERT_TRUE(other.Open(dir.Wide("g"), CFile::modeRead | CFile::shareDenyNone));
  FileIdentity first, second, third;
  ASSERT_TRUE(a.GetIdentity(first));
  ASSERT_TRUE(b.GetIdentity(second));
  ASSERT_TRUE(other.GetIdentity(third));
  EXPECT_EQ(first, second);  // two descriptors, one file
  EXPECT_EQ(first.size, 3u);
  EXPECT_NE(first, third);   // the same bytes in another file
  // Once settled, a rewrite of the same size shows, through the descriptor
  // already open as through a new one.
  while (a.GetIdentity(first) && !first.settled) std::this_thread::yield();
  ASSERT_TRUE(first.settled);
  dir.Write("f", "xyz");
  ASSERT_TRUE(a.GetIdentity(second));
  EXPECT_NE(first, second);
  EXPECT_EQ(second.size, 3u);
  CFile c;
  ASSERT_TRUE(c.Open(dir.Wide("f"), CFile::modeRead | CFile::shareDenyNone));
  ASSERT_TRUE(c.GetIdentity(third));
  EXPECT_EQ(second, third);
}

}  // namespace
