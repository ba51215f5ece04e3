// Verse databases for the reader's tests, written into the install folder
// (the folder of the test executable) when a test starts.
#pragma once

#include <string>
#include <vector>

#include "platform/base/cstring.h"

namespace fixtures {

// "alpha": 10 verses; "niv": 400 verses, verse 5 long enough to scroll
// through several screens; "short": 100 verses. Before them all in the
// folder's order lies "0damaged", a file that is no database.
inline constexpr int kAlphaCount = 10;
inline constexpr int kNivCount = 400;
inline constexpr int kShortCount = 100;
inline constexpr int kLongVerse = 5;
// In "short": a verse whose text has no ")" and one that begins with ")".
inline constexpr int kNoLocationVerse = 97;
inline constexpr int kParenthesisFirstVerse = 98;
inline constexpr char kDamagedName[] = "0damaged";

// "references": verses whose locations are wider than the Bible Index's
// first Location column; these texts.
std::vector<std::string> ReferencesTexts();

// "zzreadings" (last in the folder): a small whole Bible of 420 verses, chapters 1 to 3 of 20
// verses each of these books, "(Genesis 1:1) words...": more verses than a
// year has days, so that its day's verse is the day's reading.
inline constexpr const char* kReadingsBooks[] = {"Genesis", "Exodus", "Psalm",     "Song of Solomon",
                                                 "Isaiah",  "John",   "Revelation"};
inline constexpr int kReadingsChapters = 3;
inline constexpr int kReadingsVerses = 20;
std::vector<std::string> ReadingsTexts();

// The Search's database "seek": each verse's stored 8-bit text and the words
// the rows must show for it.
struct SeekVerse {
  const char* stored;
  const char16_t* words;
};
inline constexpr SeekVerse kSeek[] = {
    {"(Gen 1:1) In the beginning God created", u" In the beginning God created"},      // 0
    {"(water 1:2) dry land", u" dry land"},                                              // 1
    {"(Ps 2:3) living water flows", u" living water flows"},                             // 2
    {"no location: still waters", u"no location: still waters"},                         // 3
    {"(Sp 1:1) y dijo el \xC1NGEL del SE\xD1OR: \xC9L es", u" y dijo el ÁNGEL del SEÑOR: ÉL es"},  // 4
    {"(Sp 1:2) el \xE1ngel del se\xF1or, \xE9l", u" el ángel del señor, él"},            // 5
    {"(Ps 4:5)  two  spaces ", u"  two  spaces "},                                       // 6
    {"(Gen 1:2) GOD said", u" GOD said"},                                                // 7
    {"(Jn 4:10) the king\x92s water", u" the king\u2019s water"},                        // 8
    {")only words", u"only words"},                                                      // 9
};
// The 8-bit text of a fixture verse, "(Name N) words...".
std::string VerseText(const std::string& db, int index);

// Writes the fixture databases beside the executable: those above, the
// Search's "seek", "seekελληνικά" (after "seek" in the folder's order) and
// "zMixed", "zEmpty", an empty file, and "zzlate", a large database whose
// last verse lies past what its text holds (damage found only once the rest
// is expanded). Test processes start at once and list the folder, and a
// listing may miss a name being created or replaced beside it: so the first process writes every database under a lock, each
// whole under another name and renamed, and the others find them written
// and change nothing.
void WriteFixtureDatabases();

// Writes only the damaged file, named `name`.gbd, beside the executable
// (a file that already holds these bytes is left alone).
void WriteDamagedDatabase(const std::string& name);

// Writes one more database of `count` fixture verses, named `name`, beside
// the executable (whole, under another name first, then renamed).
void WriteDatabaseNamed(const std::string& name, int count);
// Writes a database of these 8-bit verse texts, the same way.
void WriteDatabaseOf(const std::string& name, const std::vector<std::string>& texts);

}  // namespace fixtures
