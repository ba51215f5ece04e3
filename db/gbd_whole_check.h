// The whole check of a database file, as `quillmere-db check` makes it:
// every rule of the format, which the reader's open checks too, and then
// what a sound file may hold but our own builder never writes, which the
// reader shows as it is and the check only warns of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/gbd_expansion.h"

struct GbdWarnings {
  // Verses whose text holds a control character or a zero byte (which ends
  // it early), in index order: the first few of them, and how many in all.
  std::vector<DWORD> controlVerses;
  DWORD controlVerseCount = 0;
  // Bytes at the end of the text block that no verse reaches.
  std::uint64_t unusedText = 0;
};

// Reads every verse of `expansion`, opened and nothing read yet, letting
// the text behind go, then finishes it: the first rule broken, and in
// `warnings` what a sound file holds that the builder would not write.
GbdError CheckWholeGbd(GbdExpansion& expansion, GbdWarnings& warnings);

// One English sentence for each warning; none for a file without any.
std::vector<std::string> DescribeGbdWarnings(const GbdWarnings& warnings);
