// The phrase search over every verse of a database, by the rule of
// PhraseMatcher (db/phrase_matcher.h): a verse is a hit when its words
// (VerseWords) contain the phrase, letter case ignored unless asked for,
// straight and typographic quotes alike.
//
// It gives exactly the hits, in database order, and the words that the rule
// applied verse by verse gives, but works on the 8-bit text block as it lies
// in memory: the phrase becomes bytes, a 256-entry table folds them the way
// lower-casing and the quote classes fold its characters, and one search
// (db/folded_find.h, which compares through the table without folding the
// text) runs across many verses at once; a match is then given to the verse
// whose words hold it. Where the ANSI code page is not one byte a
// character, it applies the rule verse by verse instead.
#pragma once

#include <cstdint>
#include <vector>

#include "db/bible_db.h"
#include "db/byte_fold_table.h"
#include "platform/base/cstring.h"

class VerseSearch {
 public:
  // `db` must stay open, unchanged, while the search is used. Waits until
  // the database is whole; one found damaged meanwhile has no verse.
  explicit VerseSearch(const CBibleDB& db);

  // The indices of the verses whose words contain `phrase`, in database
  // order. An empty phrase is found in every verse, as a substring is.
  std::vector<int> Find(const CString& phrase, BOOL matchCase) const;
  // The words of verse `index` (VerseWords), as stored, converted.
  CString Words(int index) const;

 private:
  // Where a verse's words lie in the text block: after the first ")" up to
  // the first zero byte or the end of the text.
  struct Span {
    std::uint32_t begin;
    std::uint32_t end;
  };

  // Scans the verses' words, compared through `fold`.
  void FindInSpans(const ByteFoldTable& fold, const std::string& needle, std::vector<int>& hits) const;
  std::vector<int> FindByRule(const CString& phrase, BOOL matchCase) const;

  const CBibleDB& db_;
  std::vector<Span> spans_;
  bool inOrder_ = true;  // each verse's words lie after the previous verse's
};
