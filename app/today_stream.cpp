// The day's verse printed on C++ streams. Kept apart from today.cpp so that
// the command line, which prints with stdio, links none of the streams'
// machinery (locales, facets), whose start would cost more than the verse.
#include <ostream>

#include "app/today.h"

int PrintTodaysVerse(const DatabaseFolders& folders, int month0, int day, std::ostream& out,
                     std::ostream& err) {
  return PrintTodaysVerseOf(folders, CString(), month0, day, out, err);
}

int PrintTodaysVerseOf(const DatabaseFolders& folders, const CString& preferred, int month0, int day,
                       std::ostream& out, std::ostream& err) {
  std::string verse, messages;
  const int status = TodaysVerseOf(folders, preferred, month0, day, verse, messages);
  err << messages;
  out << verse;
  return out.flush() ? status : 1;
}
