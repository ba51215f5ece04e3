#include "app/today.h"

#include <ctime>

#include "app/day_of_year.h"
#include "db/bible_db.h"
#include "db/catalogue.h"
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
  const CString preferredPath = DatabasePathIn(installDir, preferred);
  if (preferredPath.IsEmpty() || !db.Open(preferredPath)) {
    CString name;
    if (!FindFirstDatabaseNameIn(installDir, name)) {
      err << "quillmere: no verse database (*.gbd) in " << installDir.ToUtf8() << "\n";
      return 1;
    }
    const CString path = DatabasePathIn(installDir, name);
    if (!db.Open(path)) {
      err << "quillmere: " << path.ToUtf8() << " is not a readable verse database\n";
      return 1;
    }
  }
  CString text, location, words;
  db.GetVerse(text, DayVerseIndex(month0, day, db.m_pHeader->dwVerseCount));
  SplitVerseText(text, location, words);
  words.TrimLeft();  // the stored text has a space after the location
  out << location.ToUtf8() << "\n" << words.ToUtf8() << "\n";
  return out.flush() ? 0 : 1;
}
