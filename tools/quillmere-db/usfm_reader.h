// A small reader of USFM, the plain-text markup in which open-licence
// translations are published, one book a file: the book, its name and the
// words of each verse, with the markup taken out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct UsfmVerse {
  int chapter = 0;
  int firstVerse = 0;
  int lastVerse = 0;  // "\v 3-4" stays one verse, 3 to 4
  int line = 0;       // where its "\v" stands
  std::string words;  // UTF-8, see FinishVerseWords
};

struct UsfmBook {
  std::string id;    // from \id: "GEN"
  std::string name;  // from \h, else \toc2; empty when the file has neither
  std::vector<UsfmVerse> verses;
  std::vector<std::string> warnings;  // "line N: ...", one sentence each
};

// Reads one file's text:
// - \id names the book, \h (or else \toc2) its name, \c and \v place the
//   words; a verse range "\v 3-4" is one verse;
// - paragraph and poetry markers are dropped and their words kept;
//   headings, titles, introductions, remarks and the other lines that are
//   not verse text are dropped with their words;
// - character markers (\w word|strong="H1234"\w*, \add, \nd, \wj, ...) are
//   reduced to their words; footnotes (\f ...\f*, \fe) and cross references
//   (\x ...\x*) are removed, leaving kRemovedNote; figures and milestones
//   are removed;
// - an unknown marker is dropped (its words kept) with a warning naming its
//   line.
// Returns false with a sentence in `error` for a text that is not UTF-8 or
// has no \id line.
bool ReadUsfm(std::string_view text, UsfmBook& book, std::string& error);
