// Feeds arbitrary module entries to the preparation quillmere-db import
// sword applies before the SWORD library's own filters, and to the
// finishing of words every importer ends with.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/quillmere-db/sword_markup.h"
#include "tools/quillmere-db/verse_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  for (bool osis : {true, false}) {
    const std::string prepared = PrepareSwordEntry(raw, osis);
    // Preparing only removes and marks: it never grows the text much.
    if (prepared.size() > raw.size() * 2 + 1) abort();
  }
  const std::string words = FinishVerseWords(raw);
  if (words.find(kRemovedNote) != std::string::npos || words.find('\n') != std::string::npos) abort();
  if (!words.empty() && (words.front() == ' ' || words.back() == ' ')) abort();
  if (FinishVerseWords(words) != words) abort();  // finishing twice changes nothing
  (void)FirstNoteText(raw);
  return 0;
}
