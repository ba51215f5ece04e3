// The books of the Bible as importers and readers meet them: the USFM
// identifier, the OSIS name SWORD uses, the English name of the shipped
// verse texts and the Spanish one of the Reina-Valera.
// Their order is the order of an imported Bible: the 66 books of the
// Protestant canon, with the deuterocanonical books between the testaments.
#pragma once

#include <optional>
#include <string_view>

struct BookInfo {
  std::string_view usfm;     // "GEN"
  std::string_view osis;     // "Gen"
  std::string_view english;  // "Genesis"
  std::string_view spanish;  // "Génesis" (UTF-8)
  bool protestantCanon;      // one of the 66 books
};

// Position of a book in the order of import, or nothing for a book the
// table does not know.
std::optional<int> BookByUsfm(std::string_view usfm);
std::optional<int> BookByOsis(std::string_view osis);
// By English name, letter case ignored; "Psalms" is taken for "Psalm".
std::optional<int> BookByEnglishName(std::string_view name);
// By the English or Spanish name a database's locations give it, in
// Windows-1252: letter case and accents ignored ("GÉNESIS", "Nahum" for
// "Nahúm"), "Psalms" taken for "Psalm".
std::optional<int> BookByStoredName(std::string_view windows1252);
const BookInfo& Book(int index);
int BookCount();
