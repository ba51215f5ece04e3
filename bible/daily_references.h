// The shipped year of readings: which verse each day shows. The same
// references make the shipped daily databases and any translation's
// imported with --daily.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VerseReference {
  int book = 0;  // position in the book table
  int chapter = 0;
  int verse = 0;
  std::string text;  // as written: "Song of Solomon 2:11"
};

// Reads references "Book Chapter:Verse", one a line, with English book
// names; empty lines and lines starting with "#" are skipped. Returns false
// with "line N: ..." in `error` at the first line it cannot read.
bool ParseReferences(std::string_view text, std::vector<VerseReference>& references, std::string& error);

// The 366 references of the year, the first day's ("Goto First Day") first,
// then one for each day of the year; built into the program.
const std::vector<VerseReference>& DailyReferences();
