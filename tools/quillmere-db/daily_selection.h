// --daily: the verses of the year of readings, taken from a whole imported
// Bible in the order of the days.
#pragma once

#include <string>
#include <vector>

#include "bible/daily_references.h"
#include "tools/quillmere-db/imported_bible.h"

struct DailySelection {
  // One verse for each reference that could be given one. A reference the
  // Bible lacks takes the verse of the one before it (of the next for the
  // first), so that every later day keeps its place; empty when the Bible
  // has none of them.
  std::vector<ImportedVerse> verses;
  std::vector<VerseReference> missing;
};

// A verse range ("3-4") serves a reference to any verse it holds.
DailySelection SelectDailyVerses(const std::vector<ImportedVerse>& bible,
                                 const std::vector<VerseReference>& references);

// "Genesis 1:1, John 3:16", at most the first ten and then how many more.
std::string JoinReferences(const std::vector<VerseReference>& references);
