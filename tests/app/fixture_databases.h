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

// The 8-bit text of a fixture verse, "(Name N) words...".
std::string VerseText(const std::string& db, int index);

// Writes the fixture databases beside the executable. Each file is written
// whole under another name and renamed, so test processes running at once
// never see half a file.
void WriteFixtureDatabases();

// Writes only the damaged file, named `name`.gbd, beside the executable.
void WriteDamagedDatabase(const std::string& name);

// Writes one more database of `count` fixture verses, named `name`, beside
// the executable (whole, under another name first, then renamed).
void WriteDatabaseNamed(const std::string& name, int count);
// Writes a database of these 8-bit verse texts, the same way.
void WriteDatabaseOf(const std::string& name, const std::vector<std::string>& texts);

}  // namespace fixtures
