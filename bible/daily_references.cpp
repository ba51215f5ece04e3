/*
 * Parses lines of the form "Book Chapter:Verse" into VerseReference records, resolving book names
 * through the book table's English lookup. DailyReferences parses the compiled-in text once and
 * caches the result; a parse failure throws std::logic_error.
 */
#include "bible/daily_references.h"

#include <charconv>
#include <stdexcept>

#include "bible/book_table.h"

// The text of data/daily-references.txt, compiled in.
extern const char* const kDailyReferencesText;

namespace {

bool ReadNumber(std::string_view text, int& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits with a value above zero. For example, "3a" stops early, a
  // leading "-" yields a value that is not positive, and overflow sets an error code; each returns
  // false.
  return error == std::errc() && end == text.data() + text.size() && number > 0;
}

}  // namespace

bool ParseReferences(std::string_view text, std::vector<VerseReference>& references, std::string& error) {
  references.clear();
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // When the last line has no newline, find returns npos and all the remaining text is consumed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;

    // The last space separates a name of several words: "Song of Solomon 2:11" gives book "Song of
    // Solomon", chapter "2" and verse "11".
    const size_t space = line.rfind(' ');
    const size_t colon = line.rfind(':');
    VerseReference reference;
    std::optional<int> book;
    if (space != std::string_view::npos && colon != std::string_view::npos && colon > space) {
      book = BookByEnglishName(line.substr(0, space));
    }
    // If book is empty the checks stop here, so space may be npos without being used.
    if (!book || !ReadNumber(line.substr(space + 1, colon - space - 1), reference.chapter) ||
        !ReadNumber(line.substr(colon + 1), reference.verse)) {
      error = "line " + std::to_string(lineNumber) + ": \"" + std::string(line) +
              "\" is not a reference such as \"John 3:16\"";
      return false;
    }
    reference.book = *book;
    reference.text = std::string(line);
    references.push_back(std::move(reference));
  }
  return true;
}

const std::vector<VerseReference>& DailyReferences() {
  static const std::vector<VerseReference> references = [] {
    std::vector<VerseReference> parsed;
    std::string error;
    // The text is the program's own, checked by its tests.
    if (!ParseReferences(kDailyReferencesText, parsed, error)) throw std::logic_error(error);
    return parsed;
  }();
  return references;
}
