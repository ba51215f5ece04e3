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
  std::string origin;    // where it was read when the location does not say: "01-GEN.usfm line 12"
};

// The verse as messages name it: "01-GEN.usfm line 12 (Génesis 1:1)", or
// the location alone when that is all there is.
inline std::string VerseWhere(const ImportedVerse& verse) {
  return verse.origin.empty() ? verse.location : verse.origin + " (" + verse.location + ")";
}

// A verse the translation has no words for, left out.
struct EmptyVerse {
  int book = -1;  // as in ImportedVerse
  int chapter = 0;
  int verse = 0;
  std::string location;
  std::string note;  // what a note in its place says, if anything
};

struct ImportedBible {
  std::vector<ImportedVerse> verses;
  std::vector<std::string> notices;  // warnings, one sentence each
  std::vector<EmptyVerse> emptyVerses;  // told by the caller, which knows which ones matter
};
