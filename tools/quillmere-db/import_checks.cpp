/*
 * Checks imported verses against the limits of the database format before anything is built.
 * SplitLongVerses breaks each verse whose stored form exceeds kMaxVerseLength into labelled parts
 * at spaces, and refuses the whole set when a location leaves too little room. FitsCodePage
 * converts each verse to the code page and names the distinct characters that do not convert. Both
 * report on err and return false to stop the import.
 */
#include "tools/quillmere-db/import_checks.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "db/gbd_format.h"
#include "platform/base/codepage.h"

namespace {

constexpr size_t kCharactersNamed = 5;

struct Unfit {
  char32_t code;
  std::string utf8;
  std::string firstLocation;
};

// For example, code 0xE9 gives "U+00E9". %04X pads to at least four hex digits, and codes above
// 0xFFFF take five or six.
std::string Describe(const Unfit& unfit) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(unfit.code));
  return std::string(hex) + " \"" + unfit.utf8 + "\" (first in " + unfit.firstLocation + ")";
}

// The characters of `wide` that do not fit, each once.
void CollectUnfit(std::u16string_view wide, const std::string& location, std::set<char32_t>& seen,
                  std::vector<Unfit>& unfit) {
  for (size_t i = 0; i < wide.size(); ++i) {
    // A high surrogate followed by another unit is taken together with that unit; a high surrogate
    // in the last position is taken alone.
    const bool pair = wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size();
    const std::u16string_view one = wide.substr(i, pair ? 2 : 1);
    if (pair) ++i;
    std::string ignored;
    // Each character is converted on its own, so only the ones that fail are collected.
    if (qm::WideToAnsi(one, ignored)) continue;
    // Surrogate pair to code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const char32_t code = pair ? 0x10000 + ((one[0] - 0xD800) << 10) + (one[1] - 0xDC00) : one[0];
    // seen spans all verses, so each character is listed once, with the location where it first
    // appeared.
    if (seen.insert(code).second) unfit.push_back({code, qm::WideToUtf8(one), location});
  }
}

// Stored, a verse is "(" location ") " words; counted in UTF-8, which is
// never shorter than the code page.
size_t StoredLength(const std::string& location, size_t wordsLength) { return location.size() + 3 + wordsLength; }

}  // namespace

std::string PartLabel(size_t index) {
  std::string label;
  // Bijective base 26. Index 0 gives n=1 and "a", and index 25 gives "z". Index 26 gives n=27,
  // which yields 'a' from (27-1)%26=0, then n=26/26=1 and another 'a', so "aa".
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26) label.insert(label.begin(), static_cast<char>('a' + (n - 1) % 26));
  return label;
}

bool SplitLongVerses(std::vector<ImportedVerse>& verses, std::ostream& err) {
  // A part keeps at least this much room for its words: a location that
  // leaves less is a fault of the text, not a long verse.
  constexpr size_t kLeastRoom = kMaxVerseLength / 2;
  constexpr size_t kLongestLabel = 4;  // 475,254 parts; no text comes near
  constexpr size_t kLocationShown = 60;
  for (const auto& verse : verses) {
    // This first pass changes nothing. A location is refused only when its verse needs splitting;
    // a verse that fits as it stands passes whatever its location.
    if (StoredLength(verse.location, 0) + kLongestLabel + kLeastRoom <= kMaxVerseLength) continue;
    if (StoredLength(verse.location, verse.words.size()) <= kMaxVerseLength) continue;
    size_t cut = std::min(verse.location.size(), kLocationShown);
    while (cut > 0 && cut < verse.location.size() && (static_cast<unsigned char>(verse.location[cut]) & 0xC0) == 0x80) --cut;
    const std::string shown = cut < verse.location.size() ? verse.location.substr(0, cut) + "..." : verse.location;
    err << "quillmere-db: " << (verse.origin.empty() ? shown : verse.origin + " (" + shown + ")")
        << ": the location alone is " << verse.location.size() << " bytes long; a verse holds at most "
        << kMaxVerseLength << " as stored. Nothing was written.\n";
    return false;
  }
  std::vector<ImportedVerse> fitted;
  fitted.reserve(verses.size());
  for (auto& verse : verses) {
    if (StoredLength(verse.location, verse.words.size()) <= kMaxVerseLength) {
      fitted.push_back(std::move(verse));
      continue;
    }
    std::string_view rest = verse.words;
    size_t parts = 0;
    while (!rest.empty()) {
      ImportedVerse part = verse;
      part.location = verse.location + PartLabel(parts);
      // Room is worked out for each part because the label grows with the number of parts, from
      // "z" to "aa".
      const size_t room = kMaxVerseLength - StoredLength(part.location, 0);
      size_t cut = rest.size();
      if (cut > room) {
        // Cuts at the last space at or before room. With no such space, or one only at the start,
        // the cut falls at room and is then moved back to a character boundary.
        cut = rest.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0) cut = room;
        while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;  // whole characters
      }
      part.words = std::string(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      fitted.push_back(std::move(part));
      ++parts;
    }
    err << "quillmere-db: warning: " << VerseWhere(verse) << " is longer than a verse of the format may be; it "
        << "was split into " << parts << " parts, " << verse.location << "a to " << fitted.back().location << "\n";
  }
  // verses is replaced only here, after the first pass found no location too long.
  verses.swap(fitted);
  return true;
}

bool FitsCodePage(const std::vector<ImportedVerse>& verses, const std::string& sourceName, std::ostream& err) {
  size_t affected = 0;
  std::set<char32_t> seen;
  std::vector<Unfit> unfit;
  std::string ansi;
  for (const auto& verse : verses) {
    // The location is checked together with the words, since both are stored.
    const std::u16string wide = qm::Utf8ToWide(verse.location + " " + verse.words);
    if (qm::WideToAnsi(wide, ansi)) continue;
    ++affected;
    CollectUnfit(wide, verse.location, seen, unfit);
  }
  if (affected == 0) return true;
  err << "quillmere-db: " << sourceName << ": " << affected << (affected == 1 ? " verse holds" : " verses hold")
      << " characters that Windows-1252, the code page of the format, does not have; " << unfit.size()
      << " different, the first: ";
  for (size_t i = 0; i < unfit.size() && i < kCharactersNamed; ++i) err << (i ? ", " : "") << Describe(unfit[i]);
  err << ". Nothing was written.\n";
  return false;
}
