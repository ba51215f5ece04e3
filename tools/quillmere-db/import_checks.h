// Checks an imported translation must pass before a database is built from
// it, told in terms of the whole translation rather than of one line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/quillmere-db/imported_bible.h"

// Splits each verse too long for the format (4095 bytes as stored) at
// spaces into parts that fit, located "8:13a" to "8:13z", then "8:13aa",
// "8:13ab" and so on, and says so on `err`. (The WEB's Greek Esther holds
// whole letters in one verse.) A location so long that it leaves too little
// room for words is refused, said on `err`: false then, and `verses` is
// left as it was.
bool SplitLongVerses(std::vector<ImportedVerse>& verses, std::ostream& err);

// The label of part `index` (from 0) of a split verse: "a" to "z", "aa"...
std::string PartLabel(size_t index);

// Whether every character of every verse, location included, exists in the
// code page of the format (Windows-1252). When not, says on `err` how many
// verses hold others and names the first few different ones with the verse
// each first appears in, and returns false: nothing is replaced silently.
bool FitsCodePage(const std::vector<ImportedVerse>& verses, const std::string& sourceName, std::ostream& err);
