/*
 * Both sides pass through one folding, Prepared, so the phrase and the words compare alike:
 * lower-cased unless case matters, then typographic quotes replaced by straight ones.
 */
#include "db/phrase_matcher.h"

WCHAR QuoteClass(WCHAR ch) {
  switch (ch) {
    case u'\u2018':  // ‘
    case u'\u2019':  // ’
      return u'\'';
    case u'\u201C':  // “
    case u'\u201D':  // ”
      return u'"';
    default:
      return ch;
  }
}

PhraseMatcher::PhraseMatcher(const CString& phrase, BOOL matchCase)
    : phrase_(phrase), matchCase_(matchCase) {
  // The phrase is folded once here, so each Matches call folds only the words.
  phrase_ = Prepared(phrase_);
}

CString PhraseMatcher::Prepared(CString text) const {
  if (!matchCase_) text.MakeLower();
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, QuoteClass(text.GetAt(i)));
  return text;
}

BOOL PhraseMatcher::Matches(const CString& words) const {
  return Prepared(words).Find(phrase_) >= 0 ? TRUE : FALSE;
}
