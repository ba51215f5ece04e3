// The day's verse of a database: the day's number in a database of days,
// the day's reading found by its location in a whole Bible.
#include "app/days_verse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/day_of_year.h"
#include "bible/book_table.h"
#include "bible/daily_references.h"

namespace {

// Reads verses from a list, counting the reads.
struct Verses {
  std::vector<std::string> texts;
  int reads = 0;

  VerseBytesReader Reader() {
    return [this](DWORD index, std::string_view& text) {
      ++reads;
      if (index >= texts.size()) return false;
      text = texts[index];
      return true;
    };
  }
  DWORD count() const { return static_cast<DWORD>(texts.size()); }
};

// A small Bible in Windows-1252: for each book, chapters 1 to `chapters`
// of verses 1 to 20 (more than a year of verses with seven books).
Verses Bible(const std::vector<std::string>& books, int chapters = 3) {
  Verses bible;
  for (const std::string& book : books) {
    for (int chapter = 1; chapter <= chapters; ++chapter) {
      for (int verse = 1; verse <= 20; ++verse) {
        bible.texts.push_back("(" + book + " " + std::to_string(chapter) + ":" + std::to_string(verse) +
                              ") Words.");
      }
    }
  }
  return bible;
}

int IndexOf(const Verses& verses, const std::string& location) {
  for (size_t i = 0; i < verses.texts.size(); ++i) {
    if (verses.texts[i].rfind("(" + location + ")", 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

TEST(BookByStoredName, KnowsEnglishAndSpanishNamesWithoutRegardToCaseOrAccents) {
  struct Case {
    const char* stored;  // Windows-1252
    const char* usfm;    // nullptr: no book
  } cases[] = {
      {"Genesis", "GEN"},         {"G\xE9nesis", "GEN"},    {"G\xC9NESIS", "GEN"},    {"genesis", "GEN"},
      {"\xC9xodo", "EXO"},        {"Psalm", "PSA"},         {"Psalms", "PSA"},        {"Salmos", "PSA"},
      {"Song of Solomon", "SNG"}, {"Cantares", "SNG"},      {"Nahum", "NAM"},         {"Nah\xFAm", "NAM"},
      {"1 Tesalonicenses", "1TH"}, {"Apocalipsis", "REV"},  {"Revelation", "REV"},    {"Judas", "JUD"},
      {"Juan", "JHN"},            {"1 Juan", "1JN"},        {"Esdras", "EZR"},        {"1 Esdras", "1ES"},
      {"Genesis ", nullptr},      {"Gen", nullptr},         {"", nullptr},            {"Genesys", nullptr},
      {"Revelation of John", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<int> book = BookByStoredName(c.stored);
    if (c.usfm == nullptr) {
      EXPECT_FALSE(book.has_value()) << c.stored;
    } else {
      ASSERT_TRUE(book.has_value()) << c.stored;
      EXPECT_EQ(Book(*book).usfm, c.usfm) << c.stored;
    }
  }
}

TEST(DaysVerseIndex, ADatabaseOfDaysKeepsTheDaysNumberAndReadsNoVerse) {
  for (const DWORD count : {1u, 10u, 365u, 366u}) {
    Verses days = Bible({"Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges"});
    days.texts.resize(count);
    for (int month0 = 0; month0 < 12; ++month0) {
      for (int day = 1; day <= kMonthLengths[month0]; ++day) {
        EXPECT_EQ(DaysVerseIndex(month0, day, count, days.Reader()), DayVerseIndex(month0, day, count));
      }
    }
    EXPECT_EQ(days.reads, 0) << count;
  }
  Verses none;
  EXPECT_EQ(DaysVerseIndex(5, 1, 0, none.Reader()), 0);
}

// A whole Bible gives the day's reading: found in English or Spanish
// locations, in a verse range, on 29 February as on 1 March, on 31
// December; read no further than the verse found.
TEST(DaysVerseIndex, AWholeBibleGivesTheDaysReadingByItsLocation) {
  Verses english = Bible({"Genesis", "Psalm", "Song of Solomon", "Lamentations", "John", "Revelation"}, 65);
  Verses spanish =
      Bible({"G\xE9nesis", "Salmos", "Cantares", "Lamentaciones", "Juan", "Apocalipsis"}, 65);
  // "(Juan 1:1-2)": a verse the translation joins to the next.
  spanish.texts[static_cast<size_t>(IndexOf(spanish, "Juan 1:1"))] = "(Juan 1:1-2) En el principio.";
  spanish.texts.erase(spanish.texts.begin() + IndexOf(spanish, "Juan 1:2"));
  struct Case {
    int month0, day;
    const char* reference;  // as the year of readings gives it
    const char* english;    // nullptr: not in these Bibles, the day's number
    const char* spanish;
  } cases[] = {
      {0, 1, "Genesis 1:1", "Genesis 1:1", "G\xE9nesis 1:1"},
      {0, 2, "John 1:1", "John 1:1", "Juan 1:1-2"},
      {0, 5, "Lamentations 3:22", nullptr, nullptr},  // chapters of 20 verses
      {0, 7, "Revelation 21:5", "Revelation 21:5", "Apocalipsis 21:5"},
      {1, 29, "Song of Solomon 2:11", "Song of Solomon 2:11", "Cantares 2:11"},
      {2, 1, "Song of Solomon 2:11", "Song of Solomon 2:11", "Cantares 2:11"},
      {11, 31, "Psalm 65:11", "Psalm 65:11", "Salmos 65:11"},
  };
  for (const Case& c : cases) {
    const VerseReference& reference = DailyReferences()[static_cast<size_t>(DayOfYear(c.month0, c.day))];
    ASSERT_EQ(reference.text, c.reference) << c.month0 + 1 << "/" << c.day;
    for (Verses* bible : {&english, &spanish}) {
      const char* location = bible == &english ? c.english : c.spanish;
      bible->reads = 0;
      const int index = DaysVerseIndex(c.month0, c.day, bible->count(), bible->Reader());
      if (location == nullptr) {
        EXPECT_EQ(index, DayVerseIndex(c.month0, c.day, bible->count())) << c.reference;
      } else {
        EXPECT_EQ(index, IndexOf(*bible, location)) << c.reference;
        EXPECT_EQ(bible->reads, index + 1) << c.reference;
      }
    }
  }
}

// Where the reference is not in the Bible (its book missing, the verse
// missing, locations that name no book, a verse that cannot be read), the
// day's number; and no verse is read after the book that should hold it.
TEST(DaysVerseIndex, WithoutTheReferenceTheDaysNumber) {
  // 17 December: Isaiah 7:14.
  constexpr int kMonth0 = 11, kDay = 17;
  ASSERT_EQ(DailyReferences()[static_cast<size_t>(DayOfYear(kMonth0, kDay))].text, "Isaiah 7:14");
  const std::vector<std::string> books = {"Genesis", "Isaiah", "Jeremiah", "Matthew", "Mark", "Luke", "John"};

  Verses lacking = Bible({"Genesis", "Jeremiah", "Matthew", "Mark", "Luke", "John", "Acts"});
  Verses withoutTheVerse = Bible(books, 7);
  withoutTheVerse.texts.erase(withoutTheVerse.texts.begin() + IndexOf(withoutTheVerse, "Isaiah 7:14"));
  Verses unnamed = Bible(books, 7);
  for (std::string& text : unnamed.texts) text.replace(1, text.find(' ') - 1, "Book");
  for (Verses* bible : {&lacking, &withoutTheVerse, &unnamed}) {
    EXPECT_EQ(DaysVerseIndex(kMonth0, kDay, bible->count(), bible->Reader()),
              DayVerseIndex(kMonth0, kDay, bible->count()));
  }
  EXPECT_EQ(withoutTheVerse.reads, IndexOf(withoutTheVerse, "Jeremiah 1:1") + 1);

  Verses found = Bible(books, 7);
  const int isaiah = IndexOf(found, "Isaiah 7:14");
  EXPECT_EQ(DaysVerseIndex(kMonth0, kDay, found.count(), found.Reader()), isaiah);
  // A verse before it that cannot be read ends the search.
  const VerseBytesReader stopsEarly = [&found, isaiah](DWORD index, std::string_view& text) {
    if (index >= static_cast<DWORD>(isaiah - 1)) return false;
    text = found.texts[index];
    return true;
  };
  EXPECT_EQ(DaysVerseIndex(kMonth0, kDay, found.count(), stopsEarly), DayVerseIndex(kMonth0, kDay, found.count()));
}

}  // namespace
