#include "db/verse_search.h"

PhraseMatcher::PhraseMatcher(const CString& phrase, BOOL matchCase)
    : phrase_(phrase), matchCase_(matchCase) {
  if (!matchCase_) phrase_.MakeLower();
}

BOOL PhraseMatcher::Matches(const CString& words) const {
  if (matchCase_) return words.Find(phrase_) >= 0 ? TRUE : FALSE;
  CString lowered = words;
  lowered.MakeLower();
  return lowered.Find(phrase_) >= 0 ? TRUE : FALSE;
}
