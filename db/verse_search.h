// The phrase search over verses: a verse is a hit when its words contain the
// phrase as one contiguous run of characters: a plain substring, with no
// word boundaries, wildcards or trimming. Without "match case" the phrase
// and the words are both lower-cased first.
#pragma once

#include "platform/base/cstring.h"

class PhraseMatcher {
 public:
  PhraseMatcher(const CString& phrase, BOOL matchCase);
  // `words` is a verse's words (VerseWords), as stored.
  BOOL Matches(const CString& words) const;

 private:
  CString phrase_;
  BOOL matchCase_;
};
