// Reads an installed SWORD Bible module through the SWORD library: the
// modules under /usr/share/sword and ~/.sword. The library reads the folder
// SWORD_PATH names (when it holds modules) instead of the system's.
// The reading lives in a module of its own (sword_module.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/quillmere-db/imported_bible.h"

struct SwordBible {
  std::string name;         // "engKJV2006eb"
  std::string description;  // "King James Version (1769) with Strongs Numbers and Morphology"
  std::string language;     // "en"
};

// The installed modules of Bible text, by name. Empty, with the reason in
// `error` when given, when the importer cannot be loaded.
std::vector<SwordBible> ListSwordBibles(std::string* error = nullptr);

// Called now and then with the share of the work done (0 to 1) and the
// book being read.
using ImportProgress = std::function<void(double done, const std::string& book)>;

// Reads every verse of the module's versification in canonical order, with
// the book names of the module's language, notes, cross references,
// Strong's numbers, morphology and headings left out. Empty verses are
// skipped and kept in `bible.emptyVerses` for the caller to name. Returns false with a sentence in
// `error` when the module is not installed or holds no Bible text.
bool ImportSwordBible(const std::string& name, const ImportProgress& progress, ImportedBible& bible,
                      std::string& error);
