// Checks an imported translation must pass before a database is built from
// it, told in terms of the whole translation rather than of one line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/quillmere-db/imported_bible.h"

// Splits each verse too long for the format (4095 bytes as stored) at
// spaces into parts that fit, located "8:13a", "8:13b" and so on, and says
// so on `err`. (The WEB's Greek Esther holds whole letters in one verse.)
void SplitLongVerses(std::vector<ImportedVerse>& verses, std::ostream& err);

// Whether every character of every verse, location included, exists in the
// code page of the format (Windows-1252). When not, says on `err` how many
// verses hold others and names the first few different ones with the verse
// each first appears in, and returns false: nothing is replaced silently.
bool FitsCodePage(const std::vector<ImportedVerse>& verses, const std::string& sourceName, std::ostream& err);
