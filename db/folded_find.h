// Finding a folded phrase in text as it lies, without folding the text
// first: a position is a candidate when its first and last bytes are in the
// classes of the phrase's first and last bytes (tested sixteen positions at
// a time where the processor offers it), and a candidate is compared byte
// by byte through the fold table. The result is the first position where
// the folded text equals the phrase, as memmem over folded text gives.
#pragma once

#include <cstddef>
#include <string>

#include "db/byte_fold_table.h"

class FoldedFind {
 public:
  // `needle` is folded through `fold` already and not empty.
  FoldedFind(const ByteFoldTable& fold, const std::string& needle);

  // The first match in text[0, size), or null.
  const char* In(const char* text, size_t size) const;

 private:
  // The bytes of one class, the members a candidate byte may be.
  struct Members {
    unsigned char bytes[256];
    int count = 0;
  };
  bool Matches(const unsigned char* at) const;

  const ByteFoldTable& fold_;
  std::string needle_;
  Members first_, last_;
};
