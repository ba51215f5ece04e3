/*
 * Checks that verse text is cut at its first closing parenthesis into a location and the words
 * after it, and that a phrase is found in those words as a plain substring. The cutting is checked
 * two ways: through the two-output SplitVerseText, and through the single-value VerseLocation and
 * VerseWords, which must agree with it case for case. The phrase search is checked with and
 * without case folding.
 */
#include "db/verse_text.h"

#include <gtest/gtest.h>

#include "db/phrase_matcher.h"

namespace {

TEST(VerseText, SplitsAtTheFirstClosingParenthesis) {
  struct Case {
    std::u16string text, location, words;
  } cases[] = {
      {u"(Gen 1:1) In the beginning", u"Gen 1:1", u" In the beginning"},
      {u"(Ps 23:1)The LORD", u"Ps 23:1", u"The LORD"},
      {u"(a) b) c", u"a", u" b) c"},
      {u"no parenthesis", u"", u"no parenthesis"},
      {u"(unclosed", u"", u"(unclosed"},
      {u"()", u"", u""},
      {u")x", u"", u"x"},
      {u"x(y)z", u"(y", u"z"},  // the location starts at the second character
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    // Both outputs start as "stale", so each case that expects an empty part shows SplitVerseText
    // overwrites it rather than leaving it untouched. For "(a) b) c" the location is "a" and the
    // words keep the later ")". For "x(y)z" the location is "(y", because it always starts after
    // the first character, whatever that character is.
    CString location(u"stale"), words(u"stale");
    SplitVerseText(CString(c.text), location, words);
    EXPECT_EQ(location.str(), c.location) << CString(c.text).ToUtf8();
    EXPECT_EQ(words.str(), c.words) << CString(c.text).ToUtf8();
    EXPECT_EQ(VerseLocation(CString(c.text)).str(), c.location);
    EXPECT_EQ(VerseWords(CString(c.text)).str(), c.words);
  }
}

TEST(PhraseMatcher, IsAPlainSubstringWithOptionalCase) {
  struct Case {
    std::u16string phrase;
    bool matchCase;
    std::u16string words;
    bool hit;
  } cases[] = {
      {u"god", false, u" In the beginning God created", true},
      {u"god", true, u" In the beginning God created", false},
      {u"God", true, u" In the beginning God created", true},
      {u"God created", false, u" God  created", false},  // spaces count
      {u" in", false, u"in the beginning", false},        // no trimming
      {u"gin", false, u" beginning", true},               // no word boundaries
      {u"ÉL DIJO", false, u" y él dijo", true},           // Latin letters fold too
      {u"él", true, u" Él", false},
      {u"b*g", false, u" big", false},                    // no wildcards
  };
  for (const auto& c : cases) {
    // Matches returns a BOOL, so any nonzero value counts as a hit. With matching case off, "ÉL
    // DIJO" still finds "él dijo", so folding reaches past ASCII; with it on, "él" misses "Él".
    PhraseMatcher matcher(CString(c.phrase), c.matchCase ? TRUE : FALSE);
    EXPECT_EQ(matcher.Matches(CString(c.words)) != FALSE, c.hit)
        << CString(c.phrase).ToUtf8() << " in " << CString(c.words).ToUtf8();
  }
}

}  // namespace
