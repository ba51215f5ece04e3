/*
 * Picks the verses of the daily readings from an imported Bible. Verses are indexed by book and
 * chapter, each reference is matched to the first verse whose range holds it, and the misses are
 * then filled from the nearest earlier match. JoinReferences shortens a list of references for
 * messages.
 */
#include "tools/quillmere-db/daily_selection.h"

#include <map>
#include <optional>
#include <utility>

DailySelection SelectDailyVerses(const std::vector<ImportedVerse>& bible,
                                 const std::vector<VerseReference>& references) {
  // Verses with a negative book stay out of the index. Within a chapter, verses keep the Bible's
  // order, so the first range holding the verse is the one taken.
  std::map<std::pair<int, int>, std::vector<const ImportedVerse*>> chapters;
  for (const auto& verse : bible) {
    if (verse.book >= 0) chapters[{verse.book, verse.chapter}].push_back(&verse);
  }
  DailySelection selection;
  std::vector<const ImportedVerse*> found;
  for (const auto& reference : references) {
    const ImportedVerse* match = nullptr;
    if (auto it = chapters.find({reference.book, reference.chapter}); it != chapters.end()) {
      for (const ImportedVerse* verse : it->second) {
        if (verse->firstVerse <= reference.verse && reference.verse <= verse->lastVerse) {
          match = verse;
          break;
        }
      }
    }
    if (match == nullptr) selection.missing.push_back(reference);
    // found keeps one entry per reference, null for a miss, so each position stays that of its
    // day.
    found.push_back(match);
  }
  // A day without its verse shows the one before it; the first day the next.
  const ImportedVerse* previous = nullptr;
  // previous starts as the first match so that leading misses take it. For example, null, A, null,
  // B becomes A, A, A, B.
  for (const ImportedVerse* verse : found) {
    if (verse != nullptr) {
      previous = verse;
      break;
    }
  }
  if (previous == nullptr) return selection;
  for (const ImportedVerse* verse : found) {
    if (verse != nullptr) previous = verse;
    selection.verses.push_back(*previous);
  }
  return selection;
}

std::string JoinReferences(const std::vector<VerseReference>& references) {
  constexpr size_t kNamed = 10;
  std::string joined;
  for (size_t i = 0; i < references.size() && i < kNamed; ++i) {
    joined += (i == 0 ? "" : ", ") + references[i].text;
  }
  if (references.size() > kNamed) joined += " and " + std::to_string(references.size() - kNamed) + " more";
  return joined;
}
