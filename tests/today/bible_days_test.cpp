// The day's reading found in whole Bibles for every day of a leap year:
// the shipped World English Bible and King James Version, and the
// Reina-Valera 1909 imported whole from Debian's SWORD module (its book
// names Spanish). None falls back to the day's number.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "app/day_of_year.h"
#include "app/days_verse.h"
#include "bible/book_table.h"
#include "bible/daily_references.h"
#include "db/bible_db.h"
#include "tests/support/run_command.h"

namespace {

// Whether the stored location of `text`, "(Book C:V)" or "(Book C:V-W)",
// is the place of `reference`.
bool Holds(std::string_view text, const VerseReference& reference) {
  const size_t close = text.find(')');
  const size_t space = text.rfind(' ', close);
  const size_t colon = text.find(':', space);
  if (text.empty() || text[0] != '(' || close == std::string_view::npos || space == std::string_view::npos ||
      colon > close) {
    return false;
  }
  int chapter = 0, first = 0, last = 0;
  std::from_chars(text.data() + space + 1, text.data() + colon, chapter);
  const char* end = std::from_chars(text.data() + colon + 1, text.data() + close, first).ptr;
  last = first;
  if (*end == '-') std::from_chars(end + 1, text.data() + close, last);
  return BookByStoredName(text.substr(1, space - 1)) == reference.book && chapter == reference.chapter &&
         first <= reference.verse && reference.verse <= last;
}

void ExpectEveryDayFound(const std::string& path) {
  CBibleDB bible;
  ASSERT_TRUE(bible.Open(CString::FromUtf8(path))) << path;
  ASSERT_TRUE(bible.WaitUntilWhole());
  ASSERT_GT(bible.GetVerseCount(), kMostDailyVerses);
  const auto read = [&bible](DWORD index, std::string_view& text) {
    text = bible.GetVerseBytes(static_cast<int>(index));
    return true;
  };
  constexpr int kLeapYear[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int found = 0;
  for (int month0 = 0; month0 < 12; ++month0) {
    for (int day = 1; day <= kLeapYear[month0]; ++day) {
      const VerseReference& reference = DailyReferences()[static_cast<size_t>(DayOfYear(month0, day))];
      const int index = DaysVerseIndex(month0, day, bible.GetVerseCount(), read);
      const std::string_view text = bible.GetVerseBytes(index);
      EXPECT_TRUE(Holds(text, reference))
          << path << ": " << month0 + 1 << "/" << day << " " << reference.text << " gave " << text.substr(0, 30);
      found += Holds(text, reference) ? 1 : 0;
    }
  }
  EXPECT_EQ(found, 366) << path;
}

TEST(DaysReadingInWholeBibles, TheShippedEnglishBibles) {
  for (const char* name : {"web-bible.gbd", "kjv-bible.gbd"}) ExpectEveryDayFound(QM_INSTALL_DIR "/" + std::string(name));
}

TEST(DaysReadingInWholeBibles, TheReinaValeraImportedWhole) {
  qmtest::TempDir dir;
  const qmtest::CommandResult list = qmtest::RunCommand(dir, QM_DB_TOOL, "import sword --list");
  if (list.out.find("spaRV1909eb\t") == std::string::npos) {
    GTEST_SKIP() << "the SWORD module spaRV1909eb is not installed (Debian: sword-text-sparv)";
  }
  const std::string path = dir / "rv1909-bible.gbd";
  const qmtest::CommandResult imported =
      qmtest::RunCommand(dir, QM_DB_TOOL, "import sword spaRV1909eb " + qmtest::ShellQuote(path));
  ASSERT_EQ(imported.status, 0) << imported.err;
  ExpectEveryDayFound(path);
}

}  // namespace
