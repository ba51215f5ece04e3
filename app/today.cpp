#include "app/today.h"

#include <ctime>
#include <vector>

#include "app/days_verse.h"
#include "app/verse_title.h"
#include "db/catalogue.h"
#include "db/gbd_expansion.h"
#include "db/printable_text.h"
#include "db/verse_text.h"
#include "platform/base/codepage.h"

void LocalMonthAndDay(int& month0, int& day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  month0 = local.tm_mon;
  day = local.tm_mday;
}

namespace {

// The day's verse of the database at `path`, read without expanding more of
// the file than the verses up to it (days_verse.h). False when the file is
// not a database the window would show, checked as the window checks it.
bool ReadDaysVerse(const CString& path, int month0, int day, CString& text) {
  GbdExpansion database;
  if (path.IsEmpty() || database.Open(path) != GbdError::kNone) return false;
  if (database.CheckBeforeShowing() != GbdError::kNone) return false;
  const auto read = [&database](DWORD index, std::string_view& bytes) {
    return database.Verse(index, bytes) == GbdError::kNone;
  };
  const DWORD index = static_cast<DWORD>(DaysVerseIndex(month0, day, database.verseCount(), read));
  std::string_view bytes;
  if (database.Verse(index, bytes) != GbdError::kNone) return false;
  text = CString(qm::AnsiToWide(bytes));
  return true;
}

}  // namespace

int TodaysVerseOf(const DatabaseFolders& folders, const CString& preferred, int month0, int day,
                  std::string& out, std::string& err) {
  CString text;
  CString name = preferred;
  if (!ReadDaysVerse(DatabasePathIn(DatabaseFolderIn(folders, preferred), preferred), month0, day, text)) {
    // As the window does: the first database listed, and when that one
    // cannot be read, the next that can.
    const std::vector<CatalogueEntry> catalogue = ListCatalogueIn(folders);
    if (catalogue.empty()) {
      err += "quillmere: no verse database (*.gbd) in " + PrintableUtf8(folders.install) + " or in " +
             PrintableUtf8(folders.user) + "\n";
      return 1;
    }
    bool read = false;
    for (const CatalogueEntry& listed : catalogue) {
      const CString path = DatabasePathIn(listed.folder, listed.name);
      if (ReadDaysVerse(path, month0, day, text)) {
        name = listed.name;
        read = true;
        break;
      }
      err += "quillmere: " + PrintableUtf8(path) + " is not a readable verse database\n";
    }
    if (!read) return 1;
  }
  CString location, words;
  SplitVerseText(text, location, words);
  words.TrimLeft();  // the stored text has a space after the location
  // The title as the window shows it: which database, then where.
  out += PrintableUtf8(VerseTitle(name, location)) + "\n" + PrintableUtf8(words) + "\n";
  return 0;
}
