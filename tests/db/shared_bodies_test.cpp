// A database opened twice in one process, as the reader and its Bible Index
// or Search dialog open it: the second open of an unchanged file takes the
// first's expanded verses; any change to the file makes it expand afresh.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "db/bible_db.h"
#include "platform/files/file.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using qmtest::GoodGbd;

const std::vector<std::string> kBefore = {"(A 1:1) alpha", "(A 1:2) beta", "(A 1:3) gamma"};
// The same sizes of file and of text, other words.
const std::vector<std::string> kAfter = {"(A 1:1) ALPHA", "(A 1:2) BETA", "(A 1:3) GAMMA"};

// Waits until the file's last change lies a whole step of its time stamps
// behind the clock: only then can a later change not hide, and only then is
// its database shared. The clock steps every few milliseconds.
void WaitUntilSettled(const qmtest::TempDir& dir, const std::string& name) {
  CFile file;
  ASSERT_TRUE(file.Open(dir.Wide(name), CFile::modeRead | CFile::shareDenyNone));
  FileIdentity identity;
  while (file.GetIdentity(identity) && !identity.settled) std::this_thread::yield();
  ASSERT_TRUE(identity.settled);
}

std::vector<std::string> Verses(const CBibleDB& db) {
  std::vector<std::string> verses;
  for (int i = 0; i < static_cast<int>(db.GetVerseCount()); ++i) verses.emplace_back(db.GetVerseBytes(i));
  return verses;
}

TEST(SharedBodies, ASecondOpenOfAnUnchangedFileTakesTheFirstsVerses) {
  qmtest::TempDir dir;
  dir.Write("a.gbd", GoodGbd(kBefore));
  WaitUntilSettled(dir, "a.gbd");
  CBibleDB reader, index, search;
  ASSERT_TRUE(reader.Open(dir.Wide("a.gbd")));
  ASSERT_TRUE(index.Open(dir.Wide("A.GBD")));  // the same file, named without case
  ASSERT_TRUE(search.Open(dir.Wide("a.gbd")));
  EXPECT_EQ(index.m_pText, reader.m_pText);
  EXPECT_EQ(index.m_pVerses.get(), reader.m_pVerses.get());
  EXPECT_EQ(search.m_pText, reader.m_pText);
  // Each holds a header of its own, with the same content.
  EXPECT_NE(index.m_pHeader.get(), reader.m_pHeader.get());
  EXPECT_EQ(index.m_pHeader->dwVerseCount, reader.m_pHeader->dwVerseCount);
  EXPECT_EQ(index.m_pHeader->dwReserved, reader.m_pHeader->dwReserved);
  EXPECT_EQ(Verses(index), kBefore);
  CString text;
  ASSERT_TRUE(index.GetVerse(text, 2));
  EXPECT_EQ(text, CString(u"(A 1:3) gamma"));
}

// Whichever object lets go first, the others keep reading; an object that
// reopens while one still holds the verses takes them again. Run under the
// address sanitizer, a block freed too early shows here.
TEST(SharedBodies, ReleaseInAnyOrderLeavesTheOthersValid) {
  qmtest::TempDir dir;
  dir.Write("a.gbd", GoodGbd(kBefore));
  WaitUntilSettled(dir, "a.gbd");
  for (int releasedFirst : {0, 1}) {
    CBibleDB dbs[2];
    ASSERT_TRUE(dbs[0].Open(dir.Wide("a.gbd")));
    ASSERT_TRUE(dbs[1].Open(dir.Wide("a.gbd")));
    CBibleDB& first = dbs[releasedFirst];
    CBibleDB& other = dbs[1 - releasedFirst];
    EXPECT_TRUE(first.Release());
    EXPECT_EQ(first.m_pVerses, nullptr);
    EXPECT_EQ(first.m_pText, nullptr);
    EXPECT_EQ(Verses(other), kBefore) << releasedFirst;
    ASSERT_TRUE(first.Open(dir.Wide("a.gbd")));
    EXPECT_EQ(first.m_pText, other.m_pText);
    other = CBibleDB();  // moving an empty object in lets go as well
    EXPECT_EQ(Verses(first), kBefore) << releasedFirst;
  }
}

// The Database page may delete the file of the database being read.
TEST(SharedBodies, DeletingTheFileLeavesTheHoldersValid) {
  qmtest::TempDir dir;
  dir.Write("a.gbd", GoodGbd(kBefore));
  WaitUntilSettled(dir, "a.gbd");
  CBibleDB reader, index;
  ASSERT_TRUE(reader.Open(dir.Wide("a.gbd")));
  ASSERT_TRUE(index.Open(dir.Wide("a.gbd")));
  ASSERT_TRUE(std::filesystem::remove(dir / "a.gbd"));
  EXPECT_FALSE(index.Open(dir.Wide("a.gbd")));  // gone is gone, shared or not
  EXPECT_EQ(index.m_pVerses, nullptr);
  EXPECT_EQ(Verses(reader), kBefore);
}

// Every kind of change, however small, makes the next open read the file
// again, while the objects already open keep what they read.
TEST(SharedBodies, AChangedFileIsExpandedAfresh) {
  struct Case {
    const char* name;
    std::function<void(const qmtest::TempDir&)> change;
    std::vector<std::string> after;
  } cases[] = {
      {"rewritten in place, same size",
       [](const qmtest::TempDir& dir) { dir.Write("a.gbd", GoodGbd(kAfter)); }, kAfter},
      {"rewritten in place, same size, modification time put back",
       [](const qmtest::TempDir& dir) {
         struct stat before;
         ASSERT_EQ(::stat((dir / "a.gbd").c_str(), &before), 0);
         dir.Write("a.gbd", GoodGbd(kAfter));
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.gbd").c_str(), times, 0), 0);
       },
       kAfter},
      {"replaced by another file of the same size",
       [](const qmtest::TempDir& dir) {
         dir.Write("b.gbd", GoodGbd(kAfter));
         std::filesystem::rename(dir / "b.gbd", dir / "a.gbd");
       },
       kAfter},
      {"deleted and written again",
       [](const qmtest::TempDir& dir) {
         std::filesystem::remove(dir / "a.gbd");
         dir.Write("a.gbd", GoodGbd(kAfter));
       },
       kAfter},
      {"touched, the same bytes",
       [](const qmtest::TempDir& dir) {
         ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.gbd").c_str(), nullptr, 0), 0);
       },
       kBefore},
  };
  for (const auto& c : cases) {
    qmtest::TempDir dir;
    dir.Write("a.gbd", GoodGbd(kBefore));
    WaitUntilSettled(dir, "a.gbd");
    CBibleDB reader;
    ASSERT_TRUE(reader.Open(dir.Wide("a.gbd")));
    c.change(dir);
    CBibleDB index;
    ASSERT_TRUE(index.Open(dir.Wide("a.gbd"))) << c.name;
    EXPECT_NE(index.m_pText, reader.m_pText) << c.name;
    EXPECT_EQ(Verses(index), c.after) << c.name;
    EXPECT_EQ(Verses(reader), kBefore) << c.name;
  }
}

// A file damaged after a sound open is refused as any damaged file is, and
// the open object keeps its sound verses; a damaged file is never shared.
TEST(SharedBodies, ADamagedFileIsRefusedWhateverIsOpen) {
  qmtest::TempDir dir;
  const std::string sound = GoodGbd(kBefore);
  std::string damaged = sound;
  damaged[0] = '\x09';  // nine verses counted, three in the table
  dir.Write("a.gbd", sound);
  WaitUntilSettled(dir, "a.gbd");
  CBibleDB reader;
  ASSERT_TRUE(reader.Open(dir.Wide("a.gbd")));
  dir.Write("a.gbd", damaged);
  WaitUntilSettled(dir, "a.gbd");
  for (int attempt = 0; attempt < 2; ++attempt) {
    CBibleDB index;
    EXPECT_FALSE(index.Open(dir.Wide("a.gbd"))) << attempt;
    EXPECT_EQ(index.m_pVerses, nullptr);
    EXPECT_EQ(index.m_pHeader, nullptr);
    EXPECT_EQ(index.m_pText, nullptr);
  }
  EXPECT_EQ(Verses(reader), kBefore);
}

}  // namespace
