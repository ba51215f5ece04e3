#include "app/today.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/day_of_year.h"
#include "db/bible_db.h"
#include "shared/no_database_message.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/other_user_lock.h"
#include "tests/support/temp_dir.h"

namespace {

// The folders of a reader installed in `dir` whose user has no folder of
// databases yet.
DatabaseFolders InstallOnly(const qmtest::TempDir& dir) { return {dir.Wide("no-user-folder"), dir.Wide()}; }

TEST(DayVerseIndex, CountsDaysAsTheProgramDoes) {
  struct Case {
    int month0, day;
    DWORD count;
    int index;
  } cases[] = {
      {0, 1, 366, 1},   {0, 31, 366, 31},  {1, 1, 366, 32},   {1, 28, 366, 59},
      {1, 29, 366, 60}, {2, 1, 366, 60},   {11, 31, 366, 365}, {11, 31, 365, 0},
      {11, 31, 10, 5},  {0, 1, 1, 0},      {5, 15, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayVerseIndex(c.month0, c.day, c.count), c.index)
        << c.month0 << "/" << c.day << " of " << c.count;
  }
}

// Verses "(TAG i) Words of day i in TAG, n\xF1 ..." ending in letters that
// vary, so that the database compresses no better than text does.
std::string Varied(int i) {
  std::string letters;
  unsigned state = static_cast<unsigned>(i) * 2654435761u + 1;
  for (int k = 0; k < 40; ++k) {
    state = state * 1103515245u + 12345u;
    letters += static_cast<char>('a' + (state >> 16) % 26);
  }
  return letters;
}

std::vector<std::string> DailyTexts(const std::string& tag, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back("(" + tag + " " + std::to_string(i) + ") Words of day " + std::to_string(i) +
                    " in " + tag + ", n\xF1 " + Varied(i));
  }
  return texts;
}

// The title as the window shows it, "(DATABASE) location", then the words.
std::string Expected(const std::string& database, const std::string& tag, int i) {
  return "(" + database + ") " + tag + " " + std::to_string(i) + "\nWords of day " +
         std::to_string(i) + " in " + tag + ", n\xC3\xB1 " + Varied(i) + "\n";
}

TEST(TodaysVerse, PrintsLocationThenWordsFromTheFirstDatabase) {
  qmtest::TempDir dir;
  ASSERT_NE(qmtest::GoodGbd(DailyTexts("KJV", 366)), "");
  dir.Write("web.gbd", qmtest::GoodGbd(DailyTexts("WEB", 366)));
  dir.Write("kjv-bible.gbd", qmtest::GoodGbd(DailyTexts("Bible", 400)));
  dir.Write("KJV.gbd", qmtest::GoodGbd(DailyTexts("KJV", 366)));
  struct Case {
    int month0, day;
    std::string expected;
  } cases[] = {
      {0, 1, Expected("KJV", "KJV", 1)},
      {2, 1, Expected("KJV", "KJV", 60)},
      {11, 31, Expected("KJV", "KJV", 365)},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintTodaysVerse(InstallOnly(dir), c.month0, c.day, out, err), 0);
    EXPECT_EQ(out.str(), c.expected);
    EXPECT_EQ(err.str(), "");
  }
}

TEST(TodaysVerse, WrapsShortDatabasesAndSaysWhenThereIsNone) {
  qmtest::TempDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(PrintTodaysVerse(InstallOnly(dir), 0, 1, out, err), 1);
  EXPECT_EQ(err.str(), "quillmere: no verse database (*.gbd) in " + dir.path() + " or in " + dir.path() +
                           "/no-user-folder\n");
  EXPECT_EQ(out.str(), "");

  dir.Write("short.gbd", qmtest::GoodGbd(DailyTexts("S", 10)));
  std::ostringstream wrapped, none;
  EXPECT_EQ(PrintTodaysVerse(InstallOnly(dir), 11, 31, wrapped, none), 0);
  EXPECT_EQ(wrapped.str(), Expected("SHORT", "S", 5));

  // A damaged first file is named, and the next database gives the verse.
  dir.Write("a-broken.gbd", "not a database");
  std::ostringstream next, message;
  EXPECT_EQ(PrintTodaysVerse(InstallOnly(dir), 11, 31, next, message), 0);
  EXPECT_EQ(next.str(), Expected("SHORT", "S", 5));
  EXPECT_NE(message.str().find("a-broken.gbd is not a readable verse database"), std::string::npos);

  // Nothing readable at all: a failure, each file named.
  dir.Write("short.gbd", "not a database either");
  std::ostringstream nothing, both;
  EXPECT_EQ(PrintTodaysVerse(InstallOnly(dir), 0, 1, nothing, both), 1);
  EXPECT_EQ(nothing.str(), "");
  EXPECT_NE(both.str().find("short.gbd is not a readable verse database"), std::string::npos);
}

TEST(TodaysVerse, PrefersTheStoredDatabaseWhenItOpens) {
  qmtest::TempDir dir;
  dir.Write("kjv.gbd", qmtest::GoodGbd(DailyTexts("KJV", 366)));
  dir.Write("web.gbd", qmtest::GoodGbd(DailyTexts("WEB", 366)));
  dir.Write("zz-broken.gbd", "not a database");
  struct Case {
    const char16_t* preferred;
    std::string expected;
  } cases[] = {
      {u"web", Expected("WEB", "WEB", 1)},     {u"WEB", Expected("WEB", "WEB", 1)},
      {u"missing", Expected("KJV", "KJV", 1)}, {u"zz-broken", Expected("KJV", "KJV", 1)},
      {u"../web", Expected("KJV", "KJV", 1)},  {u"", Expected("KJV", "KJV", 1)},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintTodaysVerseOf(InstallOnly(dir), CString(c.preferred), 0, 1, out, err), 0);
    EXPECT_EQ(out.str(), c.expected) << CString(c.preferred).ToUtf8();
  }
}

// The day's verse comes from the database the window would show: what the
// window refuses before it shows a verse (a small file checked whole, the
// header and the verse table of a large one), the day's verse falls back
// from, the same way, even when the day's own verse could be read.
TEST(TodaysVerse, RefusesWhatTheWindowRefusesAndFallsBackTheSameWay) {
  const std::vector<std::string> large = qmtest::LargeTexts(5000);
  const DWORD far = 0x7FFFFFF0;
  struct Case {
    const char* name;
    std::string file;
    bool shown;  // the window opens it, and so the day's verse comes from it
  } cases[] = {
      {"small and sound", qmtest::GoodGbd({"(A 1:1) one", "(A 1:2) two", "(A 1:3) three"}), true},
      {"small, another verse past the text block",
       qmtest::RawGbd(3, 0, qmtest::Table({{0, 11}, {11, 11}, {40, 11}}) + "(A 1:1) one(A 1:2) two"), false},
      {"small, expanding beyond three times after the day's verse",
       qmtest::RawGbd(2, 0, qmtest::Table({{0, 1}, {0, 1}}) + std::string(40000, 'z')), false},
      {"large and sound", qmtest::LaidOutGbd(large), true},
      {"large, another verse of 4096 bytes", qmtest::LaidOutGbd(large, {{4000, {0, 4096}}}), false},
      {"large, another verse beyond what the file can hold", qmtest::LaidOutGbd(large, {{4000, {far, 10}}}),
       false},
  };
  for (const auto& c : cases) {
    qmtest::TempDir dir;
    dir.Write("a.gbd", c.file);
    dir.Write("z-good.gbd", qmtest::GoodGbd({"(Z 1:1) zero", "(Z 1:2) good"}));
    CBibleDB window;
    EXPECT_EQ(window.Open(dir.Wide("a.gbd")) != FALSE, c.shown) << c.name;
    std::ostringstream out, err;
    EXPECT_EQ(PrintTodaysVerseOf(InstallOnly(dir), CString(u"a"), 0, 1, out, err), 0) << c.name;
    const std::string fromA = out.str().substr(0, 4);
    EXPECT_EQ(fromA == "(A) ", c.shown) << c.name << ": " << out.str();
    if (!c.shown) {
      EXPECT_EQ(out.str(), "(Z-GOOD) Z 1:2\ngood\n") << c.name;
      EXPECT_NE(err.str().find("a.gbd is not a readable verse database"), std::string::npos) << c.name;
    }
  }
}

// Any user who can read a database can lock it; that keeps nobody's day's
// verse away.
TEST(TodaysVerse, ReadsADatabaseAnotherUserHoldsLocked) {
  qmtest::TempDir dir;
  dir.Write("kjv.gbd", qmtest::GoodGbd(DailyTexts("KJV", 366)));
  dir.Write("web.gbd", qmtest::GoodGbd(DailyTexts("WEB", 366)));
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const qmtest::OtherUserLock other(dir / "web.gbd");
  ASSERT_TRUE(other.Held());
  std::ostringstream out, err;
  EXPECT_EQ(PrintTodaysVerseOf(InstallOnly(dir), CString(u"web"), 0, 1, out, err), 0);
  EXPECT_EQ(out.str(), Expected("WEB", "WEB", 1));
  EXPECT_EQ(err.str(), "");
}

TEST(NoDatabaseMessage, NamesTheFoldersOrTheFileThatCouldNotBeReadAndWhy) {
  qmtest::TempDir dir;
  const DatabaseFolders folders{dir.Wide("user"), dir.Wide()};
  EXPECT_EQ(NoDatabaseMessage(folders, {}),
            CString(u"No verse database was found in ") + dir.Wide() + u" or in " + dir.Wide("user"));
  std::filesystem::create_directory(dir / "user");
  dir.Write("a.gbd", "short");
  dir.Write("user/b.gbd", "");
  const CatalogueEntry a{CString(u"a"), dir.Wide()}, b{CString(u"b"), dir.Wide("user")};
  EXPECT_EQ(NoDatabaseMessage(folders, {a}),
            CString(u"The verse database a.gbd in ") + dir.Wide() +
                u" could not be read: the file is shorter than its 8-byte header.");
  EXPECT_EQ(NoDatabaseMessage(folders, {b, a}),
            CString(u"None of the 2 verse databases could be read. The first, b.gbd in ") + dir.Wide("user") +
                u": the file is shorter than its 8-byte header.");
}

// The user's own databases are read beside the installed ones: the first
// of both in name order, and the user's where a name is in both.
TEST(TodaysVerse, ReadsTheUsersOwnDatabasesTooAndTheirsWhereANameIsInBoth) {
  qmtest::TempDir dir;
  std::filesystem::create_directory(dir / "user");
  const DatabaseFolders folders{dir.Wide("user"), dir.Wide()};
  dir.Write("kjv.gbd", qmtest::GoodGbd(DailyTexts("Installed", 366)));
  dir.Write("web.gbd", qmtest::GoodGbd(DailyTexts("WEB", 366)));
  dir.Write("user/KJV.gbd", qmtest::GoodGbd(DailyTexts("Own", 366)));
  dir.Write("user/asv.gbd", qmtest::GoodGbd(DailyTexts("ASV", 366)));
  struct Case {
    const char16_t* preferred;
    std::string expected;
  } cases[] = {
      {u"", Expected("ASV", "ASV", 1)},
      {u"kjv", Expected("KJV", "Own", 1)},
      {u"web", Expected("WEB", "WEB", 1)},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintTodaysVerseOf(folders, CString(c.preferred), 0, 1, out, err), 0);
    EXPECT_EQ(out.str(), c.expected) << CString(c.preferred).ToUtf8();
  }
}

TEST(TodaysVerse, ShowsEveryControlCharacterOfTheDatabaseAsAVisibleSign) {
  // A database from someone else must not drive the terminal: escape
  // sequences, a bell, a carriage return, a tab, delete.
  qmtest::TempDir dir;
  dir.Write("odd.gbd", qmtest::GoodGbd({"(Gen\x1B[2J 1:1) In the \x1B]0;pwned\x07" "beginning\rX\tY\x7F"}));
  std::ostringstream out, err;
  ASSERT_EQ(PrintTodaysVerse(InstallOnly(dir), 0, 1, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "(ODD) Gen\xE2\x90\x9B[2J 1:1\n"
            "In the \xE2\x90\x9B]0;pwned\xE2\x90\x87" "beginning\xE2\x90\x8DX\xE2\x90\x89Y\xE2\x90\xA1\n");
  for (char ch : out.str()) {
    EXPECT_FALSE((ch >= 0 && ch < 0x20 && ch != '\n') || ch == 0x7F) << int(ch);
  }
}

}  // namespace
