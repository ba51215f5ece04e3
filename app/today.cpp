#include "app/today.h"

#include <ctime>
#include <vector>

#include "app/day_of_year.h"
#include "app/verse_title.h"
#include "db/bible_db.h"
#include "db/catalogue.h"
#include "db/printable_text.h"
#include "db/verse_text.h"

void LocalMonthAndDay(int& month0, int& day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  month0 = local.tm_mon;
  day = local.tm_mday;
}

int PrintTodaysVerse(const CString& installDir, int month0, int day, std::ostream& out,
                     std::ostream& err) {
  return PrintTodaysVerseOf(installDir, CString(), month0, day, out, err);
}

int PrintTodaysVerseOf(const CString& installDir, const CString& preferred, int month0, int day,
                       std::ostream& out, std::ostream& err) {
  CBibleDB db;
  CString name = preferred;
  const CString preferredPath = DatabasePathIn(installDir, preferred);
  if (preferredPath.IsEmpty() || !db.Open(preferredPath)) {
    // As the window does: the first database of the folder, and when that
    // one cannot be read, the next that can.
    const std::vector<CString> names = ListDatabasesIn(installDir);
    if (names.empty()) {
      err << "quillmere: no verse database (*.gbd) in " << PrintableUtf8(installDir) << "\n";
      return 1;
    }
    bool opened = false;
    for (const CString& listed : names) {
      if (db.Open(DatabasePathIn(installDir, listed))) {
        name = listed;
        opened = true;
        break;
      }
      err << "quillmere: " << PrintableUtf8(DatabasePathIn(installDir, listed))
          << " is not a readable verse database\n";
    }
    if (!opened) return 1;
  }
  CString text, location, words;
  db.GetVerse(text, DayVerseIndex(month0, day, db.m_pHeader->dwVerseCount));
  SplitVerseText(text, location, words);
  words.TrimLeft();  // the stored text has a space after the location
  // The title as the window shows it: which database, then where.
  out << PrintableUtf8(VerseTitle(name, location)) << "\n" << PrintableUtf8(words) << "\n";
  return out.flush() ? 0 : 1;
}
