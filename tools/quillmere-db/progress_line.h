// A line on a terminal that tells how far a long piece of work has come,
// rewritten in place and cleared at the end.
#pragma once

#include <ostream>
#include <string>

#include "tools/quillmere-db/sword_import.h"

class ProgressLine {
 public:
  // Draws on `terminal`; with nullptr it draws nothing.
  explicit ProgressLine(std::ostream* terminal) : terminal_(terminal) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  ImportProgress Callback();
  void Clear();

 private:
  std::ostream* terminal_;
  bool drawn_ = false;
};
