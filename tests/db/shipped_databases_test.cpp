// The databases that ship, read both ways: every verse the day's-verse reader
// takes without expanding the whole file is the verse the full open gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/day_of_year.h"
#include "db/bible_db.h"
#include "db/gbd_expansion.h"

namespace {

std::vector<std::filesystem::path> ShippedDatabases() {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(QM_INSTALL_DIR)) {
    if (entry.path().extension() == ".gbd") paths.push_back(entry.path());
  }
  return paths;
}

TEST(ShippedDatabases, EveryVerseReadAloneIsTheVerseOfTheWholeOpen) {
  const std::vector<std::filesystem::path> databases = ShippedDatabases();
  ASSERT_GE(databases.size(), 2u) << "build the shipped databases first";
  for (const auto& path : databases) {
    const CString wide = CString::FromUtf8(path.string());
    CBibleDB db;
    ASSERT_TRUE(db.Open(wide)) << path;
    const DWORD count = db.GetVerseCount();
    // One after another, letting the text behind go, as the dump reads them.
    GbdExpansion inOrder;
    ASSERT_EQ(inOrder.Open(wide), GbdError::kNone) << path;
    inOrder.LetTextGo();
    ASSERT_EQ(inOrder.verseCount(), count);
    for (DWORD i = 0; i < count; ++i) {
      std::string_view text;
      ASSERT_EQ(inOrder.Verse(i, text), GbdError::kNone) << path << " " << i;
      ASSERT_EQ(text, db.GetVerseBytes(static_cast<int>(i))) << path << " " << i;
    }
    EXPECT_EQ(inOrder.Finish(), GbdError::kNone);
    // Each day's verse from a fresh start, as --today reads it.
    for (int month0 = 0; month0 < 12; ++month0) {
      for (int day = 1; day <= kMonthLengths[month0]; ++day) {
        const int index = DayVerseIndex(month0, day, count);
        GbdExpansion alone;
        std::string_view text;
        ASSERT_EQ(alone.Open(wide), GbdError::kNone);
        ASSERT_EQ(alone.Verse(static_cast<DWORD>(index), text), GbdError::kNone);
        EXPECT_EQ(text, db.GetVerseBytes(index)) << path << " day " << month0 + 1 << "/" << day;
      }
    }
  }
}

}  // namespace
