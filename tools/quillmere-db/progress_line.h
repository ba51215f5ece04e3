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

// For a program that shows the progress itself: a line "progress N" on
// `out` each time N, the thousandths of the work done (0 to 1000), grows,
// then whatever `also` does.
ImportProgress ProgressLines(std::ostream& out, ImportProgress also);

