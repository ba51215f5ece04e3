// The phrase rule on wide text, one verse at a time: a verse is a hit when
// its words contain the phrase as one contiguous run of characters: a plain
// substring, with no word boundaries, wildcards or trimming, so spaces
// count. Without "match case" the phrase and the words are both lower-cased
// first, character by character (CString::MakeLower). Either way a straight
// apostrophe or quotation mark and its typographic forms are the same
// character: ' matches ‘ and ’, " matches “ and ”, and the other way round,
// since the texts use the typographic marks that keyboards do not type.
#pragma once

#include "platform/base/cstring.h"

// The character that stands for `ch` in a comparison: the straight mark for
// a typographic apostrophe or quotation mark, `ch` itself otherwise.
WCHAR QuoteClass(WCHAR ch);

class PhraseMatcher {
 public:
  PhraseMatcher(const CString& phrase, BOOL matchCase);
  // `words` is a verse's words (VerseWords), as stored.
  BOOL Matches(const CString& words) const;

 private:
  CString Prepared(CString text) const;

  CString phrase_;
  BOOL matchCase_;
};
