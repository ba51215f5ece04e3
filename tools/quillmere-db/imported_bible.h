// What an importer hands on: the verses of a translation in reading order,
// each with its place and its words, plus what the person should be told.
#pragma once

#include <string>
#include <vector>

struct ImportedVerse {
  int book = -1;         // position in the book table, -1 for a book it does not know
  int chapter = 0;
  int firstVerse = 0;    // a range "3-4" has 3 here
  int lastVerse = 0;     // and 4 here
  std::string location;  // UTF-8, in the translation's language: "Génesis 1:1", "Acts 3:3-4"
  std::string words;     // UTF-8, one line without markup
};

struct ImportedBible {
  std::vector<ImportedVerse> verses;
  std::vector<std::string> notices;  // warnings, one sentence each
};
