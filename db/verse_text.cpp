/*
 * Splits at the first ")" only, and both helpers keep one half of the split.
 */
#include "db/verse_text.h"

void SplitVerseText(const CString& text, CString& location, CString& words) {
  const int close = text.Find(u')');
  if (close < 0) {
    location.Empty();
    words = text;
    return;
  }
  // For "(Gen 1:1) In", close is 8, so location is Mid(1, 7), "Gen 1:1", and words is " In", with
  // its space kept.
  location = close > 1 ? text.Mid(1, close - 1) : CString();
  words = text.Mid(close + 1);
}

CString VerseLocation(const CString& text) {
  CString location, words;
  SplitVerseText(text, location, words);
  return location;
}

CString VerseWords(const CString& text) {
  CString location, words;
  SplitVerseText(text, location, words);
  return words;
}
