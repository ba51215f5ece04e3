// When the verses of a source compress more than three to one (more than
// the format can hold), the lines to blame.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/quillmere-db/verse_source.h"

struct RepetitiveLines {
  std::vector<SourceRemark> named;  // the first kMaxSourceRemarks
  size_t count = 0;                 // how many lines in all
};

// The lines whose verse alone compresses more than three to one, and the
// lines that repeat an earlier line's verse exactly (the earlier one named
// by `lineName`), in line order. Empty
// when the repetition is spread thinly over many lines.
RepetitiveLines FindRepetitiveLines(const ParsedSource& source, const SourceLineName& lineName = PlainLineName);
