// Feeds arbitrary text to the USFM reader of quillmere-db import. Whatever
// it accepts must give verses that are one clean line each, placed where
// the text could have placed them.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "tools/quillmere-db/usfm_reader.h"
#include "tools/quillmere-db/verse_words.h"

namespace {

// One line of single spaces, no control characters, no marker left.
bool IsCleanLine(const std::string& words) {
  if (words.empty() || words.front() == ' ' || words.back() == ' ') return false;
  for (size_t i = 0; i < words.size(); ++i) {
    const auto c = static_cast<unsigned char>(words[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c == ' ' && words[i + 1] == ' ') return false;
  }
  return words == FinishVerseWords(words);  // finishing twice changes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UsfmBook book;
  std::string error;
  if (!ReadUsfm(text, book, error)) {
    if (error.empty()) abort();  // a refusal always says why
    return 0;
  }
  if (book.id.empty()) abort();
  // A line ends at LF, CR LF or a CR alone.
  size_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  std::set<std::pair<int, int>> placed;  // no place is given two verses
  for (const UsfmVerse& verse : book.verses) {
    if (!IsCleanLine(verse.words)) abort();
    if (verse.chapter <= 0 || verse.firstVerse <= 0 || verse.lastVerse < verse.firstVerse) abort();
    if (verse.chapter > 999 || verse.lastVerse > 999) abort();
    if (verse.line <= 0 || static_cast<size_t>(verse.line) > lines) abort();
    for (int v = verse.firstVerse; v <= verse.lastVerse; ++v) {
      if (!placed.insert({verse.chapter, v}).second) abort();
    }
  }
  for (const auto& warning : book.warnings) {
    if (warning.rfind("line ", 0) != 0) abort();
  }
  return 0;
}
