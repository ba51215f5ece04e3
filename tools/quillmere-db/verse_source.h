// The text a person writes to make a database: UTF-8, one verse a line,
// "location<TAB>words". Each verse is stored as "(" location ") " words in
// the 8-bit code page.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How messages name line N of a source (from 1): "line 12" for a text a
// person wrote; an importer names the file and line, or the verse, that the
// line was made from.
using SourceLineName = std::function<std::string(size_t line)>;
std::string PlainLineName(size_t line);

// What is said about one line of a source.
struct SourceRemark {
  size_t line = 0;  // from 1
  std::string what;
};

// A source read whole: the verses it gives, and what stops it from making a
// database or should be looked at. Every line is examined, so that one run
// names all the lines to mend; the remarks kept are the first
// kMaxSourceRemarks of each kind, with the counts of all of them.
struct ParsedSource {
  static constexpr size_t kMaxSourceRemarks = 20;

  std::vector<std::string> texts;  // as stored, verse 0 first
  std::vector<size_t> lines;       // the source line of each verse

  std::vector<SourceRemark> errors;  // lines that cannot be stored
  size_t errorLines = 0;             // how many lines in all
  size_t unfitCharacters = 0;        // characters outside the code page, in all
  std::vector<SourceRemark> warnings;  // lines stored, but perhaps not as meant
  size_t warningLines = 0;

  bool ok() const { return errorLines == 0 && !texts.empty(); }
};

// Reads a source. Empty lines are skipped; a line ending in CR LF and a
// byte-order mark at the start are accepted. A line is refused when it is
// not UTF-8, has no tab, holds a character the code page lacks, a control
// character (escape, bell, carriage return, ...), a ")" in the location, or
// makes a verse longer than 4095 bytes. A tab inside the words is stored as
// a space, and an empty location or empty words are stored, each with a
// warning.
ParsedSource ReadVerseSource(std::string_view utf8);

// The same, for callers that want only the texts: false with
// "line N: ..." in `error` for the first line refused, or when the source
// holds no verse.
bool ParseVerseSource(std::string_view utf8, std::vector<std::string>& texts, std::string& error);
