// Moving through the verses by keys, taps and commands, on a main window
// run directly, with the date and the random draws injected.
#include <deque>
#include <vector>

#include "app/today.h"
#include "db/catalogue.h"
#include "res/resource.h"
#include "tests/app/fixture_databases.h"
#include "tests/app/reader_test_support.h"

using reader_test::ReaderTest;

namespace {

struct Position {
  LONG index;
  int firstLine;
  bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* os) { *os << "{" << p.index << ", " << p.firstLine << "}"; }

class ReaderNavigationTest : public ReaderTest {
 protected:
  // Queues a step that records where the window stands.
  void Record(CReaderDlg& dlg, std::vector<Position>& out) {
    driver_.Then([&dlg, &out] { out.push_back({dlg.m_nVerseIndex, dlg.m_nFirstLine}); });
  }
};

}  // namespace

TEST_F(ReaderNavigationTest, TapsAtY150BelongToTheUpperZoneAndAt151ToTheLower) {
  struct Case {
    int x, y;
    LONG index;  // after the tap, from verse 10
  };
  const Case cases[] = {{0, 150, 9}, {239, 150, 9}, {120, 0, 9},
                        {0, 151, 11}, {239, 151, 11}, {120, 267, 11}};
  for (const Case& c : cases) {
    Store([](ReaderSettings& s) { s.m_nVerseIndex = 10; });
    CReaderDlg dlg;
    LONG after = -1;
    driver_.TapClient(c.x, c.y).Then([&] { after = dlg.m_nVerseIndex; });
    dlg.DoModal();
    EXPECT_EQ(after, c.index) << c.x << "," << c.y;
  }
}

TEST_F(ReaderNavigationTest, ScrollsALongVerseToItsEndAndBack) {
  Store([](ReaderSettings& s) { s.m_nVerseIndex = fixtures::kLongVerse; });
  CReaderDlg dlg;
  std::vector<Position> down, up;
  std::vector<BOOL> moreBelow;
  // Lower taps scroll while words are left below, then go to the next verse.
  for (int i = 0; i < 12; ++i) {
    driver_.Then([&] { moreBelow.push_back(dlg.m_bMoreBelow); }).TapClient(120, 200);
    Record(dlg, down);
  }
  // Back to the verse after the long one, then Left to the long verse.
  driver_.Then([&] {
    while (dlg.m_nVerseIndex > fixtures::kLongVerse + 1) dlg.PrevVerse();
  });
  driver_.Key(VK_LEFT);
  driver_.Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
  Record(dlg, up);
  for (int i = 0; i < 5; ++i) {
    driver_.TapClient(120, 100);
    Record(dlg, up);
  }
  dlg.DoModal();

  // The first taps scroll by 5 lines while the paint left words below.
  const auto end = std::find(moreBelow.begin(), moreBelow.end(), FALSE) - moreBelow.begin();
  ASSERT_GE(end, 2) << "the long verse must need at least two scrolls";
  ASSERT_LT(end, 12);
  for (int i = 0; i < end; ++i) EXPECT_EQ(down[i], (Position{fixtures::kLongVerse, 5 * (i + 1)})) << i;
  EXPECT_EQ(down[end], (Position{fixtures::kLongVerse + 1, 0})) << "at the end the next verse";

  // Three Down keys scroll as three lower taps; upper taps scroll back and
  // only at the first line go to the previous verse.
  const int scrolled = std::min<int>(3, static_cast<int>(end)) * 5;
  EXPECT_EQ(up[0], (Position{fixtures::kLongVerse, scrolled}));
  for (int i = 1; i < static_cast<int>(up.size()); ++i) {
    const int expectedLine = std::max(scrolled - 5 * i, 0);
    const LONG expectedIndex = scrolled - 5 * i < 0 ? fixtures::kLongVerse - 1 : fixtures::kLongVerse;
    EXPECT_EQ(up[i], (Position{expectedIndex, expectedLine})) << i;
    if (expectedIndex != fixtures::kLongVerse) break;
  }
}

TEST_F(ReaderNavigationTest, KeysAndCommandsMoveInSequentialOrderAndWrap) {
  struct Case {
    LONG start;
    std::vector<UINT> keys;
    LONG index;
  };
  const Case cases[] = {
      {0, {VK_LEFT}, fixtures::kNivCount - 1},
      {fixtures::kNivCount - 1, {VK_RIGHT}, 0},
      {7, {VK_RIGHT, VK_RIGHT, VK_LEFT}, 8},
      {7, {VK_UP, VK_DOWN}, 7},  // nothing above, the verse fits: no move
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) { s.m_nVerseIndex = c.start; });
    CReaderDlg dlg;
    LONG after = -1;
    for (UINT key : c.keys) driver_.Key(key);
    driver_.Then([&] { after = dlg.m_nVerseIndex; });
    dlg.DoModal();
    EXPECT_EQ(after, c.index) << c.start;
  }

  // The four commands without a menu item, from any sender.
  const std::pair<UINT, LONG> commands[] = {{ID_NEXT_VERSE_ANY, 11}, {ID_PREV_VERSE_ANY, 9},
                                            {ID_NEXT_VERSE, 11}, {ID_PREV_VERSE, 9},
                                            {ID_GOTO_FIRST_DAY, 0}};
  for (auto [command, expected] : commands) {
    Store([](ReaderSettings& s) { s.m_nVerseIndex = 10; });
    CReaderDlg dlg;
    LONG after = -1;
    driver_.Command(command).Then([&] { after = dlg.m_nVerseIndex; });
    dlg.DoModal();
    EXPECT_EQ(after, expected) << command;
  }
}

TEST_F(ReaderNavigationTest, ScrollCommandsFromAnySenderScrollByFiveLines) {
  struct Case {
    std::vector<UINT> commands;
    Position after;
  };
  const Case cases[] = {
      {{ID_SCROLL_DOWN}, {fixtures::kLongVerse, 5}},
      {{ID_SCROLL_DOWN, ID_SCROLL_DOWN, ID_SCROLL_UP}, {fixtures::kLongVerse, 5}},
      {{ID_SCROLL_UP}, {fixtures::kLongVerse, 0}},  // nothing above: no move
      {{ID_SCROLL_DOWN, ID_GOTO_TODAY}, {1, 0}},     // the new verse from its first line
      {{ID_SCROLL_DOWN, VK_RIGHT}, {fixtures::kLongVerse + 1, 0}},
  };
  for (const Case& c : cases) {
    Store([](ReaderSettings& s) { s.m_nVerseIndex = fixtures::kLongVerse; });
    CReaderDlg dlg;
    dlg.SetDateSource([] { return LocalDate{0, 1}; });
    Position after{-1, -1};
    for (UINT command : c.commands) {
      if (command == VK_RIGHT)
        driver_.Key(VK_RIGHT);
      else
        driver_.Command(command);
    }
    driver_.Then([&] { after = {dlg.m_nVerseIndex, dlg.m_nFirstLine}; });
    dlg.DoModal();
    EXPECT_EQ(after, c.after) << c.commands.size();
  }
}

TEST_F(ReaderNavigationTest, RandomOrderDrawsForBothDirections) {
  Store([](ReaderSettings& s) {
    s.m_bRandom = TRUE;
    s.m_nVerseIndex = 7;
  });
  CReaderDlg dlg;
  std::deque<int> draws = {7, 1234, 0x7FFFFFFF};
  dlg.SetRandomSource([&] {
    const int draw = draws.front();
    draws.pop_front();
    return draw;
  });
  std::vector<Position> seen;
  driver_.Key(VK_RIGHT);
  Record(dlg, seen);
  driver_.Key(VK_LEFT);
  Record(dlg, seen);
  driver_.TapClient(10, 10);
  Record(dlg, seen);
  dlg.DoModal();
  EXPECT_EQ(seen, (std::vector<Position>{{7, 0}, {1234 % fixtures::kNivCount, 0},
                                         {0x7FFFFFFF % fixtures::kNivCount, 0}}));
}

TEST_F(ReaderNavigationTest, GotoTodayGivesTheDayOfTheYearWrappedIntoTheDatabase) {
  struct Case {
    const char16_t* db;
    LocalDate date;
    LONG index;
  };
  const Case cases[] = {
      {u"niv", {0, 1}, 1},     {u"niv", {0, 31}, 31},   {u"niv", {1, 1}, 32},
      {u"niv", {1, 29}, 60},   {u"niv", {2, 1}, 60},    {u"niv", {11, 31}, 365},
      {u"short", {11, 31}, 65}, {u"short", {3, 10}, 0}, {u"alpha", {2, 1}, 0},
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) {
      s.m_strDBName = c.db;
      s.m_nVerseIndex = fixtures::kLongVerse;
    });
    CReaderDlg dlg;
    dlg.SetDateSource([&] { return c.date; });
    Position after{-1, -1};
    driver_.Key(VK_DOWN).Command(ID_GOTO_TODAY).Then([&] {
      after = {dlg.m_nVerseIndex, dlg.m_nFirstLine};
    });
    dlg.DoModal();
    EXPECT_EQ(after, (Position{c.index, 0})) << CString(c.db).ToUtf8() << " " << c.date.month << "/"
                                             << c.date.day;
  }
}

// In a whole Bible "Goto Today" goes to the day's reading, the verse
// --today prints for the same day; where the Bible lacks the reading, to
// the day's number.
TEST_F(ReaderNavigationTest, GotoTodayInAWholeBibleGoesToTheDaysReadingAsTodayPrintsIt) {
  const auto at = [](int book, int chapter, int verse) {
    return static_cast<LONG>((book * fixtures::kReadingsChapters + chapter - 1) * fixtures::kReadingsVerses + verse - 1);
  };
  struct Case {
    LocalDate date;
    LONG index;
  };
  const Case cases[] = {
      {{0, 1}, at(0, 1, 1)},    // Genesis 1:1
      {{0, 2}, at(5, 1, 1)},    // John 1:1
      {{1, 29}, at(3, 2, 11)},  // Song of Solomon 2:11, as on 1 March
      {{2, 1}, at(3, 2, 11)},
      {{0, 7}, 7},              // Revelation 21:5: not in it
      {{11, 17}, 351},          // Isaiah 7:14: not in it
  };
  for (const Case& c : cases) {
    Store([&](ReaderSettings& s) {
      s.m_strDBName = u"zzreadings";
      s.m_nVerseIndex = 0;
    });
    CReaderDlg dlg;
    dlg.SetDateSource([&] { return c.date; });
    Position after{-1, -1};
    driver_.Command(ID_GOTO_TODAY).Then([&] { after = {dlg.m_nVerseIndex, dlg.m_nFirstLine}; });
    dlg.DoModal();
    EXPECT_EQ(after, (Position{c.index, 0})) << c.date.month << "/" << c.date.day;

    std::string out, err;
    ASSERT_EQ(TodaysVerseOf(GetDatabaseFolders(), u"zzreadings", c.date.month, c.date.day, out, err), 0) << err;
    const std::string stored = fixtures::ReadingsTexts()[static_cast<size_t>(c.index)];
    EXPECT_EQ(out.substr(0, out.find('\n')), "(ZZREADINGS) " + stored.substr(1, stored.find(')') - 1))
        << c.date.month << "/" << c.date.day;
  }
}

TEST_F(ReaderNavigationTest, SwitchDatabaseKeepsTheCurrentOneWhenTheNewCannotOpen) {
  Store([](ReaderSettings& s) { s.m_nVerseIndex = 50; });
  CReaderDlg dlg;
  driver_.Then([&] {
    EXPECT_FALSE(dlg.SwitchDatabase(TRUE, u"missing"));
    EXPECT_FALSE(dlg.SwitchDatabase(TRUE, u"../niv"));
    EXPECT_FALSE(dlg.SwitchDatabase(TRUE, CString(std::u16string(30, u'n'))));
    EXPECT_EQ(dlg.m_strDBName, CString(u"niv"));
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kNivCount);
    EXPECT_EQ(dlg.m_nVerseIndex, 50);

    EXPECT_TRUE(dlg.SwitchDatabase(FALSE, u"niv"));  // the current one: nothing happens
    EXPECT_TRUE(dlg.SwitchDatabase(TRUE, u"NIV"));   // another name for the same file
    EXPECT_EQ(dlg.m_strDBName, CString(u"NIV"));
    EXPECT_EQ(dlg.m_nVerseIndex, 50);
    EXPECT_TRUE(dlg.SwitchDatabase(FALSE, u"alpha"));
    EXPECT_EQ(dlg.GetVerseCount(), fixtures::kAlphaCount);
    EXPECT_EQ(dlg.m_nVerseIndex, 0) << "an index beyond the new database";
  });
  dlg.DoModal();
}
