// The verse search against a plain statement of its rule: every verse's
// text taken and converted one at a time, split at the first ")", lower-cased
// character by character when case does not matter, straight and typographic
// quotes made one, then a substring search. Over whole shipped Bibles and
// over small databases that hold the edge cases.
#include "db/verse_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "db/folded_find.h"
#include "db/single_byte_code_page.h"
#include "db/verse_text.h"
#include "tests/db/gbd_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using qmtest::GoodGbd;
using qmtest::RawGbd;
using qmtest::Table;

// ---- the rule, stated plainly ----------------------------------------------------

WCHAR PlainQuote(WCHAR ch) {
  if (ch == 0x2018 || ch == 0x2019) return u'\'';
  if (ch == 0x201C || ch == 0x201D) return u'"';
  return ch;
}

CString Compared(CString text, bool matchCase) {
  if (!matchCase) text.MakeLower();
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, PlainQuote(text.GetAt(i)));
  return text;
}

// Each verse's words as the rule sees them, taken once for many phrases.
struct PlainVerses {
  explicit PlainVerses(const CBibleDB& db) {
    CString text;
    for (int i = 0; i < static_cast<int>(db.GetVerseCount()); ++i) {
      db.GetVerse(text, i);
      words.push_back(VerseWords(text));
      exact.push_back(Compared(words.back(), true));
      folded.push_back(Compared(words.back(), false));
    }
  }
  std::vector<int> Find(const CString& phrase, bool matchCase) const {
    const CString wanted = Compared(phrase, matchCase);
    const std::vector<CString>& in = matchCase ? exact : folded;
    std::vector<int> hits;
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i].Find(wanted) >= 0) hits.push_back(static_cast<int>(i));
    }
    return hits;
  }
  std::vector<CString> words, exact, folded;
};

std::string Describe(const CString& phrase, bool matchCase) {
  return "\"" + phrase.ToUtf8() + "\"" + (matchCase ? " with case" : " without case");
}

// ---- whole Bibles -------------------------------------------------------------------

TEST(VerseSearch, FindsExactlyWhatTheRuleFindsInTheShippedBibles) {
  struct Bible {
    const char* file;
    std::vector<std::u16string> phrases;
  } bibles[] = {
      {"web-bible.gbd",
       {u"living water", u"the", u"LORD", u"king's", u"king\u2019s", u"\"", u"\u201CI", u"God said",
        u" and", u"Jesus wept", u"Selah", u"e", u"’s ", u"(", u"1:1", u"zzzz", u"it. ", u"WATER"}},
      {"kjv-bible.gbd", {u"living water", u"the", u"LORD", u"Lord's", u"Jesus wept", u"thee", u"Selah"}},
      {"rv1909.gbd", {u"él", u"ÉL", u"señor", u"SEÑOR", u"Jehová", u"JEHOVÁ", u"á", u"ú", u"ü", u"Ñ"}},
  };
  for (const Bible& bible : bibles) {
    CBibleDB db;
    ASSERT_TRUE(db.Open(CString::FromUtf8(std::string(QM_INSTALL_DIR "/") + bible.file))) << bible.file;
    const PlainVerses plain(db);
    const VerseSearch search(db);
    for (const std::u16string& text : bible.phrases) {
      const CString phrase(text);
      for (bool matchCase : {true, false}) {
        const std::vector<int> hits = search.Find(phrase, matchCase ? TRUE : FALSE);
        ASSERT_EQ(hits, plain.Find(phrase, matchCase)) << bible.file << " " << Describe(phrase, matchCase);
      }
    }
    // The rows' texts: each verse's words as stored.
    for (int i = 0; i < static_cast<int>(plain.words.size()); ++i) {
      ASSERT_EQ(search.Words(i), plain.words[static_cast<size_t>(i)]) << bible.file << " verse " << i;
    }
  }
}

TEST(VerseSearch, TheMendedQuotesFindTheTypographicApostrophe) {
  CBibleDB db;
  ASSERT_TRUE(db.Open(CString::FromUtf8(QM_INSTALL_DIR "/web-bible.gbd")));
  const VerseSearch search(db);
  const size_t straight = search.Find(CString(u"king's"), FALSE).size();
  const size_t curly = search.Find(CString(u"king\u2019s"), FALSE).size();
  EXPECT_EQ(straight, curly);
  EXPECT_GT(straight, 200u);
}

// ---- edge cases ------------------------------------------------------------------------

struct EdgeCase {
  const char* name;
  std::u16string phrase;
  bool matchCase;
  std::vector<int> hits;
};

void ExpectHits(const std::string& file, const std::vector<EdgeCase>& cases) {
  qmtest::TempDir dir;
  dir.Write("edge.gbd", file);
  CBibleDB db;
  ASSERT_TRUE(db.Open(dir.Wide("edge.gbd")));
  const PlainVerses plain(db);
  const VerseSearch search(db);
  for (const EdgeCase& c : cases) {
    const CString phrase(c.phrase);
    const std::vector<int> hits = search.Find(phrase, c.matchCase ? TRUE : FALSE);
    EXPECT_EQ(hits, c.hits) << c.name;
    EXPECT_EQ(hits, plain.Find(phrase, c.matchCase)) << c.name << ": the rule differs";
  }
}

TEST(VerseSearch, EdgeCasesInDatabaseOrder) {
  const std::vector<std::string> texts = {
      "(Gen 1:1) In the beginning God created",  // 0
      "(water 1:2) dry land",                    // 1: "water" only in the location
      "no location: living water",               // 2: no ")", all words
      ")living waters",                          // 3: begins with ")"
      "(Ps 1:1)  two  spaces ",                  // 4
      "(Sp 1:1) y \xC9L dijo: \xD1" "and\xFA",  // 5: ÉL, Ñandú
      "(Sp 1:2) \x8A\x9A \x8E\x9E \x9F\xFF \x8C\x9C",  // 6: Šš Žž Ÿÿ Œœ
      "(Q 1:1) the king\x92s son said \x93go\x94",     // 7: king’s, “go”
      "(Q 1:2) the king's son said \"go\"",           // 8
      std::string("(Z 1:1) before\0after", 21),      // 9: a zero byte ends the text
      "(Gen 1:2) GOD",                              // 10
  };
  ExpectHits(GoodGbd(texts), {
      {"in words, both ways of case", u"god", false, {0, 10}},
      {"case kept", u"God", true, {0}},
      {"capitals with case", u"GOD", true, {10}},
      {"only in a location", u"water", false, {2, 3}},
      {"location with its parenthesis", u"1:1", false, {}},
      {"a leading space counts", u" two", false, {4}},
      {"two spaces count", u"  two  ", false, {4}},
      {"a trailing space counts", u"spaces ", false, {4}},
      {"one space where there are two", u" two spaces", false, {}},
      {"accented capital to small", u"él dijo", false, {5}},
      {"accented small to capital", u"ÑANDÚ", false, {5}},
      {"accented with case", u"él", true, {}},
      {"Š and š without case", u"šš žž ÿÿ œœ", false, {6}},
      {"Š and š with case", u"Šš Žž Ÿÿ Œœ", true, {6}},
      {"Š is not š with case", u"šš", true, {}},
      {"straight apostrophe finds both", u"king's", false, {7, 8}},
      {"typographic apostrophe finds both", u"king\u2019s", true, {7, 8}},
      {"left single mark is the same", u"king\u2018s", true, {7, 8}},
      {"straight quotes find both", u"\"go\"", true, {7, 8}},
      {"typographic quotes find both", u"said \u201Cgo\u201D", false, {7, 8}},
      {"text ends at a zero byte", u"after", false, {}},
      {"before the zero byte", u"before", false, {9}},
      {"a character of no code page byte", u"God \u4E00", false, {}},
      {"no wildcards", u"g*d", false, {}},
      {"empty phrase is in every verse", u"", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  });
}

TEST(VerseSearch, TextsOutOfOrderOrWithBytesBetweenThemAreSearchedVerseByVerse) {
  // Verse 0's text lies after verse 1's; junk between them holds the phrase
  // but belongs to no verse; verse 2 shares verse 0's text.
  const std::string block = "(B 1:1) the second" "<junk: water>" "(A 1:1) living water";
  const std::string file = RawGbd(3, 0, Table({{31, 20}, {0, 18}, {31, 20}}) + block);
  ExpectHits(file, {
      {"in verse 0 and its twin", u"water", false, {0, 2}},
      {"in the junk only", u"junk", false, {}},
      {"across the end of one text", u"second<", false, {}},
  });
  // In order, but with junk between the texts that would match across them.
  const std::string gaps = "(A 1:1) living wa" "ter (B 1:1) water";
  ExpectHits(RawGbd(2, 0, Table({{0, 17}, {21, 13}}) + gaps), {
      {"a match running into the gap", u"living water", false, {}},
      {"the gap alone", u"ter (", false, {}},
      {"the second verse", u" water", false, {1}},
  });
}

TEST(VerseSearch, EveryByteOfTheCodePageComparesAsTheRuleCompares) {
  // One verse a byte, then each byte's character looked for both ways.
  std::vector<std::string> texts;
  for (int b = 1; b < 256; ++b) {
    if (b == ')') continue;
    texts.push_back("(" + std::to_string(b) + ") <" + std::string(1, static_cast<char>(b)) + ">");
  }
  qmtest::TempDir dir;
  dir.Write("bytes.gbd", GoodGbd(texts));
  CBibleDB db;
  ASSERT_TRUE(db.Open(dir.Wide("bytes.gbd")));
  const PlainVerses plain(db);
  const VerseSearch search(db);
  for (size_t i = 0; i < texts.size(); ++i) {
    const CString phrase = plain.words[i].Mid(1);  // "<c>" as the rule converts it
    for (bool matchCase : {true, false}) {
      EXPECT_EQ(search.Find(phrase, matchCase ? TRUE : FALSE), plain.Find(phrase, matchCase))
          << "byte " << texts[i] << " " << Describe(phrase, matchCase);
    }
  }
}

}  // namespace

// Comparing through the fold table without folding the text finds what
// memmem finds in the folded text: at every offset from the sixteen-byte
// steps' edges, in text of letters in both cases, accented letters and
// quotes in all their forms, with and without case mattering.
TEST(FoldedFind, FindsWhatMemmemFindsInFoldedText) {
  const SingleByteCodePage* page = SingleByteCodePage::Get();
  ASSERT_NE(page, nullptr);
  const std::string alphabet = "aAeE\xC9\xE9 '\x91\x92\"\x93\x94xX";
  std::mt19937 rng(7);
  for (const BOOL matchCase : {FALSE, TRUE}) {
    const ByteFoldTable& table = ByteFoldTable::For(*page, matchCase);
    auto folded = [&](const std::string& s) {
      std::string out(s.size(), '\0');
      table.Fold(reinterpret_cast<const unsigned char*>(s.data()), s.size(), out.data());
      return out;
    };
    for (int round = 0; round < 3000; ++round) {
      std::string text(rng() % 70, ' ');
      for (char& ch : text) ch = alphabet[rng() % alphabet.size()];
      std::string needle(1 + rng() % 4, ' ');
      for (char& ch : needle) ch = alphabet[rng() % alphabet.size()];
      // Now and then a needle that is surely there, near the end.
      if (round % 3 == 0 && text.size() >= needle.size()) needle = text.substr(text.size() - needle.size());
      const std::string foldedNeedle = folded(needle);
      const std::string foldedText = folded(text);
      const void* expected = memmem(foldedText.data(), foldedText.size(), foldedNeedle.data(), foldedNeedle.size());
      const char* found = FoldedFind(table, foldedNeedle).In(text.data(), text.size());
      const long expectedAt = expected ? static_cast<const char*>(expected) - foldedText.data() : -1;
      const long foundAt = found ? found - text.data() : -1;
      ASSERT_EQ(foundAt, expectedAt) << "text " << ::testing::PrintToString(text) << " needle "
                                     << ::testing::PrintToString(needle) << (matchCase ? " case" : " no case");
    }
  }
}
