// The plain-text steps of the importers: words spacing, SWORD entry
// preparation, the USFM reader, the daily references and their selection.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bible/book_table.h"
#include "bible/daily_references.h"
#include "tools/quillmere-db/daily_selection.h"
#include "tools/quillmere-db/import_checks.h"
#include "tools/quillmere-db/sword_markup.h"
#include "tools/quillmere-db/usfm_reader.h"
#include "tools/quillmere-db/verse_words.h"

namespace {

const std::string kNote(1, kRemovedNote);

// FinishVerseWords gathers every run of whitespace into one space and trims both ends. A removed
// note becomes a space only where it stands between two words, never before punctuation. A note at
// either end, or a run of notes, leaves nothing extra behind.
TEST(VerseWords, SpacingAfterMarkupIsTakenOut) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  In the\nbeginning,\t God  ", "In the beginning, God"},
      {"God" + kNote + "created", "God created"},                        // a note between two words
      {"God " + kNote + " created", "God created"},
      {"faith;" + kNote + "and", "faith; and"},                          // after punctuation too
      {"sin" + kNote + ". Amen", "sin. Amen"},                           // never before punctuation
      {"Omega," + kNote + "\xE2\x80\x9Dsays", "Omega,\xE2\x80\x9D says"},  // the closing quote stays
      {"God," + kNote + "\xE2\x80\x9Cwho", "God, \xE2\x80\x9Cwho"},       // before an opening quote
      {kNote + "Now" + kNote + kNote + "then" + kNote, "Now then"},
      {"clean.\xE2\x80\x9DImmediately", "clean.\xE2\x80\x9D Immediately"},
      {"penny. \xE2\x80\x9D", "penny.\xE2\x80\x9D"},
      {"coins ?", "coins ?"},                                            // French spaces its ? and !
      {"\xC2\xB6 These are", "These are"},                               // a pilcrow is a paragraph mark
      {"soft\xC2\xADhyphen zero\xE2\x80\x8Bwidth", "softhyphen zerowidth"},
      {"no\xC2\xA0" "break\xE2\x80\x83space", "no break space"},
      {std::string("bell\x07 and nul\x01"), "bell and nul"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},                         // kept visible, never dropped
      {"", ""},
      {kNote, ""},
  };
  // The input is streamed after the check so that a failing case names the text that went in, not
  // only the two outputs.
  for (const auto& c : cases) EXPECT_EQ(FinishVerseWords(c.in), c.out) << c.in;
}

// FinishBookName keeps the words inside the parentheses and drops only the brackets themselves. It
// trims surrounding whitespace, a trailing newline included.
TEST(VerseWords, BookNamesLoseTheirParentheses) {
  EXPECT_EQ(FinishBookName("Esther (Greek)"), "Esther Greek");
  EXPECT_EQ(FinishBookName(" G\xC3\xA9nesis\n"), "G\xC3\xA9nesis");
}

// With preparation on, <w> loses its attributes, and each note, with all its inner markup, becomes
// a single kNote. A title or speaker leaves one space in place of itself. A glossary or
// introduction div cuts off the rest of the entry. Words in divineName are upper-cased, including
// accented letters. transChange gets spaces where it touches </w> or <w>. A note that never closes
// drops the rest of the entry.
TEST(SwordMarkup, OsisEntriesArePreparedForTheStripFilters) {
  struct Case {
    std::string raw, prepared;
  } cases[] = {
      {"<w lemma=\"strong:H0430\">God</w><note placement=\"foot\"><reference>1:1 </reference>A "
       "<hi>note</hi>.</note><w lemma=\"strong:H1254\">created</w>",
       "<w>God</w>" + kNote + "<w>created</w>"},
      {"<w lemma=\"strong:G2424 G5547\" morph=\"x\">Jesucristo</w>", "<w>Jesucristo</w>"},
      {"<title canonical=\"true\" type=\"psalm\">A Psalm by David.</title> <l/>Yahweh",
       "  <l/>Yahweh"},
      {"<speaker>Beloved</speaker> Let him", "  Let him"},
      {"amen. <div eID=\"g1\" osisID=\"Rev\" type=\"book\"/> <div type=\"glossary\"/> Abba means",
       "amen. "},
      {"saints. <div sID=\"g9\" type=\"introduction\"/>The following", "saints. "},
      {"my name \\nd <w>JEHOVAH</w></divineName> was", "my name <w>JEHOVAH</w> was"},
      {"name <divineName><w>Jah</w></divineName>, and", "name <w>JAH</w>, and"},
      {"the <divineName>Lord\xE2\x80\x99s</divineName> house", "the LORD\xE2\x80\x99s house"},
      {"de <divineName>jehov\xC3\xA1</divineName>", "de JEHOV\xC3\x81"},
      {"que</w><transChange type=\"added\">la</transChange><w>tengan</w>",
       "que</w> <transChange type=\"added\">la</transChange> <w>tengan</w>"},
      {"<w>bold</w> <w>ly</w>", "<w>bold</w> <w>ly</w>"},
      {"x <note n=\"a\"/> y", "x " + kNote + " y"},
      {"unclosed <note>never ends", "unclosed "},
      {"a < b", "a < b"},
  };
  // The boolean turns the preparation on. When it is false, as in the check below, titles and
  // attributes stay for the library's own filters, but the note is still reduced to kNote.
  for (const auto& c : cases) EXPECT_EQ(PrepareSwordEntry(c.raw, true), c.prepared) << c.raw;
  // Other markup keeps its titles and tags for the library's own filters.
  EXPECT_EQ(PrepareSwordEntry("<title>T</title><w lemma=\"x\">a</w><note>n</note>", false),
            "<title>T</title><w lemma=\"x\">a</w>" + kNote);
}

// FirstNoteText reads only the first note. It drops the reference element and inner tags and
// closes up the spaces left behind. Without any note it gives an empty string.
TEST(SwordMarkup, TheNoteOfAnEmptyEntryIsReadWithoutItsReference) {
  EXPECT_EQ(FirstNoteText("<note placement=\"foot\"><reference type=\"annotateRef\">16:25 </reference>TR "
                          "places <hi>these</hi> verses   here.</note> <chapter eID=\"Rom.16\"/>"),
            "TR places these verses here.");
  EXPECT_EQ(FirstNoteText("<chapter eID=\"Rom.16\"/>"), "");
}

// The error is printed only when the read fails. The book is returned either way, so the later
// checks in the calling test still run against it.
UsfmBook Read(const std::string& text) {
  UsfmBook book;
  std::string error;
  EXPECT_TRUE(ReadUsfm(text, book, error)) << error;
  return book;
}

TEST(UsfmReader, VersesChaptersRangesAndTheBookName) {
  UsfmBook book = Read(
      "\xEF\xBB\xBF\\id PSA test\n\\toc2 Salmos cortos\n\\h Salmos\n\\c 1\n\\p\n\\v 1 Uno.\n\\v 2-3 Dos\n"
      "\\q1 y tres.\n\\c 2\n\\v 1 Otro\\f + \\ft nota\\f*cap\xC3\xADtulo.\n");
  EXPECT_EQ(book.id, "PSA");
  EXPECT_EQ(book.name, "Salmos");  // \h wins over \toc2
  ASSERT_EQ(book.verses.size(), 3u);
  EXPECT_EQ(book.verses[0].words, "Uno.");
  EXPECT_EQ(book.verses[1].firstVerse, 2);
  EXPECT_EQ(book.verses[1].lastVerse, 3);
  EXPECT_EQ(book.verses[1].words, "Dos y tres.");
  EXPECT_EQ(book.verses[1].line, 7);
  EXPECT_EQ(book.verses[2].chapter, 2);
  EXPECT_EQ(book.verses[2].words, "Otro cap\xC3\xADtulo.");
  EXPECT_TRUE(book.warnings.empty());
  // With no \h line, the book name falls back to \toc2.
  EXPECT_EQ(Read("\\id JHN\n\\toc2 Juan\n").name, "Juan");
}

// Character styles such as \w, \+w, \add and \nd keep their words and lose their |attributes.
// Cross references, endnotes, figures, \rq, \va and \vp go with their text. A milestone goes up to
// its \*. The ~ becomes a space, // vanishes, and a bar outside any style stays as written.
TEST(UsfmReader, MarkupIsReducedToTheWords) {
  struct Case {
    std::string verse, words;
  } cases[] = {
      {"\\w gracious|strong=\"H2587\"\\w* and \\+w kind|lemma=\"k\"\\+w*", "gracious and kind"},
      {"\\add added\\add* \\nd Lord\\nd* \\wj said\\wj* \\bk Book\\bk* \\pn Name\\pn*", "added Lord said Book Name"},
      {"a\\x - \\xo 1:1 \\xt Gen 2:3.\\x* b\\fe + \\ft end note\\fe* c", "a b c"},
      {"text \\fig A figure|src=\"a.jpg\"\\fig* more \\rq Isa 1:1\\rq*", "text more"},
      {"\\va 4\\va* four \\vp 4a\\vp*", "four"},
      {"said \\qt-s |who=\"Paul\"\\*quoted\\qt-e\\* words", "said quoted words"},
      {"no~break and line//break", "no break and linebreak"},
      {"a | bar outside a character style", "a | bar outside a character style"},
  };
  for (const auto& c : cases) {
    UsfmBook book = Read("\\id GEN\n\\c 1\n\\v 1 " + c.verse + "\n");
    ASSERT_EQ(book.verses.size(), 1u) << c.verse;
    EXPECT_EQ(book.verses[0].words, c.words) << c.verse;
    // gtest evaluates the streamed message only when the check fails, so front() is called only
    // when warnings is not empty.
    EXPECT_TRUE(book.warnings.empty()) << c.verse << ": " << book.warnings.front();
  }
}

// Title, introduction, heading, reference, descriptive title and remark lines are all left out of
// the verses. The \q1 line carries on verse 1. Verse 3 has no words, so it is not stored at all.
TEST(UsfmReader, HeadingsTitlesAndIntroductionsAreNotVerseText) {
  UsfmBook book = Read(
      "\\id GEN\n\\mt1 Title\n\\ip Introduction\n\\c 1\n\\s1 Heading\n\\r (Ref)\n\\p\n\\v 1 One\n"
      "\\s2 Middle heading\n\\q1 two\n\\d Psalm title\n\\v 2 Three\n\\rem remark\n\\v 3\n");
  ASSERT_EQ(book.verses.size(), 2u);  // an empty verse is skipped
  EXPECT_EQ(book.verses[0].words, "One two");
  EXPECT_EQ(book.verses[1].words, "Three");
}

// An unknown marker closed inside its verse is a character style: the
// marker goes, its words stay. One never closed there starts a paragraph
// that is not verse text: its words go with it, up to the next paragraph,
// verse or chapter, and never end up in the verse before. The warnings say
// which was done, once for each name and way, at the first line.
TEST(UsfmReader, AnUnknownMarkerIsDroppedAndNamedWithItsLine) {
  UsfmBook book = Read("\\id GEN\n\\c 1\n\\v 1 a \\zz b\\zz* c\n\\v 2 d \\zz e\n\\v 3 \\yy f\n\\v 4 g \\zz h\\zz*\n");
  ASSERT_EQ(book.verses.size(), 3u);  // verse 3 held nothing but the dropped text
  EXPECT_EQ(book.verses[0].words, "a b c");
  EXPECT_EQ(book.verses[1].words, "d");
  EXPECT_EQ(book.verses[2].words, "g h");
  EXPECT_EQ(book.warnings, (std::vector<std::string>{"line 3: unknown marker \\zz dropped, its words kept (and 1 more times)",
                                                     "line 4: unknown marker \\zz dropped with its text",
                                                     "line 5: unknown marker \\yy dropped with its text"}));
  // An unclosed \zzfoo on its own line drops its words up to the next \v, \p or \c. The words
  // after \p go back to the open verse 2. Inside a line it drops the rest of that line. A closed
  // one keeps all its words, even a nested \nd.
  struct Case {
    std::string text;  // after "\id PHM\n\c 1\n"
    std::vector<std::string> words;
  } cases[] = {
      {"\\v 2 to Apphia.\n\\zzfoo custom text\n\\v 3 Grace", {"to Apphia.", "Grace"}},
      {"\\v 2 to Apphia.\n\\zzfoo custom text\n\\p and the church\n", {"to Apphia. and the church"}},
      {"\\v 2 to Apphia.\n\\zzfoo custom text\n\\c 2\n\\v 1 Grace", {"to Apphia.", "Grace"}},
      {"\\v 2 to Apphia. \\zzfoo custom text\n", {"to Apphia."}},
      {"\\v 2 to \\zzfoo Apphia \\nd our\\nd* sister\\zzfoo*.\n", {"to Apphia our sister."}},
  };
  for (const Case& c : cases) {
    const UsfmBook one = Read("\\id PHM\n\\c 1\n" + c.text);
    std::vector<std::string> words;
    for (const auto& verse : one.verses) words.push_back(verse.words);
    EXPECT_EQ(words, c.words) << c.text;
  }
}

// These two faults refuse the whole text: no \id at all, and bytes that are not UTF-8. The error
// of the second names the line where the bad bytes sit.
TEST(UsfmReader, FaultyTextsAreRefusedOrWarnedAbout) {
  UsfmBook book;
  std::string error;
  EXPECT_FALSE(ReadUsfm("\\c 1\n\\v 1 no id\n", book, error));
  EXPECT_EQ(error, "no \\id line names the book");
  EXPECT_FALSE(ReadUsfm("\\id GEN\n\\c 1\n\\v 1 bad \xC3(\n", book, error));
  EXPECT_EQ(error, "line 3: not valid UTF-8");

  // These faults only warn, in line order. A \v before any \c is dropped, and so is a verse number
  // that is not a number. A \f that is never closed drops the rest of its line, yet the words
  // before it stay with verse 2.
  book = Read("\\id GEN\n\\v 1 before a chapter\n\\c 1\n\\v x nothing\n\\v 2 open \\f note\n\\v 3 ok\n");
  ASSERT_EQ(book.verses.size(), 2u);
  EXPECT_EQ(book.verses[0].words, "open");
  EXPECT_EQ(book.verses[1].words, "ok");
  EXPECT_EQ(book.warnings, (std::vector<std::string>{
                               "line 2: \\v before any \\c; the verse was dropped",
                               "line 4: \\v \"x\" is not a verse number (1 to 999); the verse was dropped",
                               "line 5: \\f is not closed; the rest of the line was dropped as part of the note"}));
}

// Chapter and verse numbers that cannot place a verse, and places given
// twice: the verses they would hold are dropped, each said once with its
// line; nothing is stored under a wrong place.
TEST(UsfmReader, NumbersThatCannotPlaceAVerseAndRepeatedPlacesAreRefused) {
  // A chapter number must be digits only, from 1 to 999. A bad one, a missing one or a repeated
  // one drops every verse until the next \c. A repeated verse is dropped alone, even when it only
  // falls inside an earlier range such as 2-4. An overlong number is shortened in the warning,
  // ending with "...".
  struct Case {
    std::string body;  // after "\id GEN\n"
    std::vector<std::string> kept;  // "chapter:first-last words"
    std::vector<std::string> warnings;
  } cases[] = {
      {"\\c 1234567\n\\v 1 lost\n\\c 2\n\\v 1 kept\n", {"2:1-1 kept"},
       {"line 2: \\c \"1234567\" is not a chapter number (1 to 999); the verses up to the next \\c were dropped"}},
      {"\\c 2.\n\\v 1 lost\n\\v 2 lost\n", {},
       {"line 2: \\c \"2.\" is not a chapter number (1 to 999); the verses up to the next \\c were dropped"}},
      {"\\c 3a\n\\v 1 lost\n", {},
       {"line 2: \\c \"3a\" is not a chapter number (1 to 999); the verses up to the next \\c were dropped"}},
      {"\\c\n\\v 1 lost\n", {},
       {"line 2: \\c without a chapter number; the verses up to the next \\c were dropped"}},
      {"\\c 0\n\\v 1 lost\n", {},
       {"line 2: \\c \"0\" is not a chapter number (1 to 999); the verses up to the next \\c were dropped"}},
      {"\\c 1\n\\v 1 first\n\\c 2\n\\v 1 second\n\\c 1\n\\v 2 lost\n", {"1:1-1 first", "2:1-1 second"},
       {"line 6: \\c 1 repeats the chapter of line 2; the verses up to the next \\c were dropped"}},
      {"\\c 1\n\\v 1 one\n\\v 1 again\n\\v 2 two\n", {"1:1-1 one", "1:2-2 two"},
       {"line 4: \\v \"1\" repeats verse 1:1 of line 3; the repeat was dropped"}},
      {"\\c 1\n\\v 2-4 range\n\\v 3 inside\n", {"1:2-4 range"},
       {"line 4: \\v \"3\" repeats verse 1:3 of line 3; the repeat was dropped"}},
      {"\\c 1\n\\v 1234567 lost\n\\v 1 kept\n", {"1:1-1 kept"},
       {"line 3: \\v \"1234567\" is not a verse number (1 to 999); the verse was dropped"}},
      {"\\c 1\n\\v " + std::string(40, '9') + " lost\n", {},
       {"line 3: \\v \"999999999999999999999999...\" is not a verse number (1 to 999); the verse was dropped"}},
  };
  // Each kept verse is flattened to "chapter:first-last words", so one comparison checks its
  // place, its range and its text together.
  for (const auto& c : cases) {
    UsfmBook book = Read("\\id GEN\n" + c.body);
    std::vector<std::string> kept;
    for (const auto& v : book.verses) {
      kept.push_back(std::to_string(v.chapter) + ":" + std::to_string(v.firstVerse) + "-" +
                     std::to_string(v.lastVerse) + " " + v.words);
    }
    EXPECT_EQ(kept, c.kept) << c.body;
    EXPECT_EQ(book.warnings, c.warnings) << c.body;
  }
}

// Trace: \qt-s is never closed by \*, so only its |who and sid attributes are dropped and "said
// this." stays. A \qt-e without \* is only warned about.
TEST(UsfmReader, AnUnclosedMilestoneLosesItsAttributesOnly) {
  UsfmBook book = Read("\\id GEN\n\\c 1\n\\v 1 He \\qt-s |who=\"x\" sid=\"q1\" said this.\n"
                       "\\v 2 Then \\qt-e went on.\n");
  ASSERT_EQ(book.verses.size(), 2u);
  EXPECT_EQ(book.verses[0].words, "He said this.");
  EXPECT_EQ(book.verses[1].words, "Then went on.");
  EXPECT_EQ(book.warnings, (std::vector<std::string>{"line 3: \\qt-s is not closed by \\*; its attributes were dropped",
                                                     "line 4: \\qt-e is not closed by \\*"}));
  // A closed one later in the file does not swallow the words between.
  book = Read("\\id GEN\n\\c 1\n\\v 1 Kept \\ts-s\n\\v 2 words \\ts-e\\*\n");
  ASSERT_EQ(book.verses.size(), 2u);
  EXPECT_EQ(book.verses[0].words, "Kept");
  EXPECT_EQ(book.verses[1].words, "words");
}

TEST(UsfmReader, EveryKindOfLineEndingCountsLines) {
  for (const std::string ending : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const char* line : {"\\id GEN", "\\h G\xC3\xA9nesis", "\\c 1", "\\v 1 One.", "\\v 2 Two", "\\zz marker\\zz*"}) {
      text += line + ending;
    }
    UsfmBook book = Read(text);
    EXPECT_EQ(book.name, "G\xC3\xA9nesis");
    ASSERT_EQ(book.verses.size(), 2u);
    EXPECT_EQ(book.verses[1].words, "Two marker");
    EXPECT_EQ(book.verses[1].line, 5);
    EXPECT_EQ(book.warnings, (std::vector<std::string>{"line 6: unknown marker \\zz dropped, its words kept"}));
  }
}

// The year holds 366 entries. Index 1 is Genesis 1:1, so index 0 is one more entry placed before
// it.
TEST(DailyReferences, TheBuiltInYearHasAVerseForEveryDay) {
  const auto& year = DailyReferences();
  ASSERT_EQ(year.size(), 366u);
  EXPECT_EQ(year[0].text, "2 Peter 3:8");
  EXPECT_EQ(year[1].text, "Genesis 1:1");
  EXPECT_EQ(Book(year[1].book).usfm, "GEN");
  EXPECT_EQ(year[1].chapter, 1);
  EXPECT_EQ(year[1].verse, 1);

  std::vector<VerseReference> parsed;
  std::string error;
  // Lines starting with # and blank lines are skipped, and a "\r" before the newline is accepted.
  // A book name may have several words.
  EXPECT_TRUE(ParseReferences("# comment\n\nPsalms 23:1\r\nSong of Solomon 2:11\n", parsed, error));
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(Book(parsed[0].book).usfm, "PSA");
  EXPECT_EQ(Book(parsed[1].book).usfm, "SNG");
  for (const char* bad : {"Hezekiah 1:1", "John 3", "John x:16", "John 3:0", "John 3:16b"}) {
    EXPECT_FALSE(ParseReferences(std::string("Genesis 1:1\n") + bad, parsed, error)) << bad;
    EXPECT_EQ(error, "line 2: \"" + std::string(bad) + "\" is not a reference such as \"John 3:16\"");
  }
}

// The code passed in must be one that BookByUsfm finds, because its result is dereferenced
// unchecked. The location is built as "English name chapter:first", and origin is left empty.
ImportedVerse Verse(const char* usfm, int chapter, int first, int last, const char* words) {
  const int book = *BookByUsfm(usfm);
  return {book, chapter, first, last,
          std::string(Book(book).english) + " " + std::to_string(chapter) + ":" + std::to_string(first), words,
          ""};
}

// Trace: Exodus 1:1 is not in the bible, so day 0 takes the next day's verse, "g". John 3:16 is
// found inside the range 3:15-16, giving "j". John 4:1 is missing, so that day repeats the day
// before, "j". Both missing references are listed in day order.
TEST(DailySelection, EachDayGetsItsVerseAndAMissingOneTheDayBefore) {
  const std::vector<ImportedVerse> bible = {Verse("GEN", 1, 1, 1, "g"), Verse("JHN", 3, 15, 16, "j"),
                                            Verse("JHN", 3, 17, 17, "k")};
  std::vector<VerseReference> references;
  std::string error;
  ASSERT_TRUE(ParseReferences("Exodus 1:1\nGenesis 1:1\nJohn 3:16\nJohn 4:1\nJohn 3:17\n", references, error));
  DailySelection selection = SelectDailyVerses(bible, references);
  std::vector<std::string> words;
  for (const auto& verse : selection.verses) words.push_back(verse.words);
  EXPECT_EQ(words, (std::vector<std::string>{"g", "g", "j", "j", "k"}));  // day 0 takes the next
  ASSERT_EQ(selection.missing.size(), 2u);
  EXPECT_EQ(JoinReferences(selection.missing), "Exodus 1:1, John 4:1");
  EXPECT_TRUE(SelectDailyVerses({}, references).verses.empty());
}

// Roughly 9000 bytes cannot fit one verse, where location plus 3 plus the words must stay at or
// under 4095 bytes. So the verse becomes parts 13a to 13c. The parts are cut at spaces: joined
// again with single spaces, they give back the original words. The next verse is untouched.
TEST(ImportChecks, ALongVerseIsSplitIntoPartsThatFit) {
  std::string words;
  while (words.size() < 9000) words += "w\xC3\xB6rd ";
  words.pop_back();
  std::vector<ImportedVerse> verses = {Verse("EST", 8, 13, 13, words.c_str()), Verse("EST", 8, 14, 14, "next")};
  std::ostringstream err;
  EXPECT_TRUE(SplitLongVerses(verses, err));
  ASSERT_EQ(verses.size(), 4u);
  std::string joined;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(verses[i].location, std::string("Esther 8:13") + static_cast<char>('a' + i));
    EXPECT_LE(verses[i].location.size() + 3 + verses[i].words.size(), 4095u);
    EXPECT_NE(verses[i].words.back(), ' ');
    joined += (i ? " " : "") + verses[i].words;
  }
  EXPECT_EQ(joined, words);
  EXPECT_EQ(verses[3].words, "next");
  // The origin is empty here, so the warning names only the location.
  EXPECT_EQ(err.str(), "quillmere-db: warning: Esther 8:13 is longer than a verse of the format may be; it was "
                       "split into 3 parts, Esther 8:13a to Esther 8:13c\n");
}

// PartLabel counts like spreadsheet columns: z is index 25, index 26 starts "aa", 27 is "ab", 701
// is "zz" and 702 is "aaa". So labels stay unique past 26 parts.
TEST(ImportChecks, PartsPastTheAlphabetKeepUniqueLabels) {
  struct Case {
    size_t index;
    std::string label;
  } cases[] = {{0, "a"}, {25, "z"}, {26, "aa"}, {27, "ab"}, {51, "az"}, {52, "ba"}, {701, "zz"}, {702, "aaa"}};
  for (const auto& c : cases) EXPECT_EQ(PartLabel(c.index), c.label) << c.index;

  // A verse of some 30 parts (a whole letter in one verse, of one origin).
  std::string words;
  while (words.size() < 30 * 4000) words += "palabra ";
  words.pop_back();
  ImportedVerse verse = Verse("EST", 8, 13, 13, words.c_str());
  verse.origin = "17-EST.usfm line 9";
  std::vector<ImportedVerse> verses = {verse};
  std::ostringstream err;
  ASSERT_TRUE(SplitLongVerses(verses, err));
  // More than 26 parts force two-letter labels. The set check proves that no location repeats, and
  // verses[26] must be the first one, "aa".
  ASSERT_GT(verses.size(), 26u);
  std::set<std::string> locations;
  std::string joined;
  for (const auto& part : verses) {
    EXPECT_TRUE(locations.insert(part.location).second) << part.location;
    EXPECT_LE(part.location.size() + 3 + part.words.size(), 4095u);
    joined += (joined.empty() ? "" : " ") + part.words;
  }
  EXPECT_EQ(joined, words);
  EXPECT_EQ(verses[26].location, "Esther 8:13aa");
  // With an origin set, the warning puts the origin first and the location in parentheses. The
  // last label is read back from the result.
  EXPECT_EQ(err.str(), "quillmere-db: warning: 17-EST.usfm line 9 (Esther 8:13) is longer than a verse of the format "
                       "may be; it was split into " + std::to_string(verses.size()) + " parts, Esther 8:13a to " +
                       verses.back().location + "\n");
}

// A book name of thousands of characters leaves no room for words: that is
// what is said, and nothing is split.
TEST(ImportChecks, ALocationTooLongForAnyWordsIsRefusedForWhatItIs) {
  ImportedVerse verse = Verse("GEN", 1, 1, 1, "In the beginning.");
  verse.location = std::string(5000, 'G') + " 1:1";
  verse.origin = "01-GEN.usfm line 4";
  std::vector<ImportedVerse> verses = {Verse("GEN", 1, 2, 2, "before"), verse};
  std::ostringstream err;
  EXPECT_FALSE(SplitLongVerses(verses, err));
  EXPECT_EQ(verses.size(), 2u);
  EXPECT_EQ(err.str(), "quillmere-db: 01-GEN.usfm line 4 (" + std::string(60, 'G') +
                           "...): the location alone is 5004 bytes long; a verse holds at most 4095 as stored. "
                           "Nothing was written.\n");
}

TEST(ImportChecks, CharactersOutsideTheCodePageAreCountedAndNamed) {
  std::vector<ImportedVerse> verses = {
      Verse("GEN", 1, 1, 1, "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"),  // all in Windows-1252
      Verse("GEN", 1, 2, 2, "\xCE\xB1 and \xCF\x89"),                       // alpha, omega
      Verse("GEN", 1, 3, 3, "\xCE\xB1 again, \xD7\x90, \xF0\x9F\x98\x80, \xC4\x81, \xC5\x8D"),
  };
  std::ostringstream err;
  // Verse 0 fits the code page, so the call returns true and writes nothing. err stays empty, and
  // the next call's text is the whole stream.
  EXPECT_TRUE(FitsCodePage({verses[0]}, "test", err));
  EXPECT_EQ(err.str(), "");
  // Verses 2 and 3 hold outside characters, 6 different ones. The repeat in verse 3 is not counted
  // twice. Only the first five are named, in order of first use, each with the verse where it
  // first appears.
  EXPECT_FALSE(FitsCodePage(verses, "test", err));
  EXPECT_EQ(err.str(),
            "quillmere-db: test: 2 verses hold characters that Windows-1252, the code page of the format, does "
            "not have; 6 different, the first: U+03B1 \"\xCE\xB1\" (first in Genesis 1:2), U+03C9 \"\xCF\x89\" "
            "(first in Genesis 1:2), U+05D0 \"\xD7\x90\" (first in Genesis 1:3), U+1F600 \"\xF0\x9F\x98\x80\" "
            "(first in Genesis 1:3), U+0101 \"\xC4\x81\" (first in Genesis 1:3). Nothing was written.\n");
}

}  // namespace
