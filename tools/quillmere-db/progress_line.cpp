/*
 * Callback returns an empty function when there is no terminal, so callers can test it before
 * calling. Otherwise it returns a closure that redraws one line and captures this, so the
 * ProgressLine must outlive the closure. Clear, which the destructor also runs, erases the line
 * only after something was drawn. ProgressLines writes lines for a program to read, then passes
 * each call on.
 */
#include "tools/quillmere-db/progress_line.h"

#include <algorithm>
#include <cmath>

#include "tools/quillmere-db/visible_text.h"

ImportProgress ProgressLine::Callback() {
  if (terminal_ == nullptr) return {};
  return [this](double done, const std::string& what) {
    // Values outside 0 to 1 are clamped and then rounded: 0.456 shows as 46%.
    const int percent = static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * 100));
    // "\r" back to the start, the text, then erase what an older text left.
    *terminal_ << "\rquillmere-db: reading " << VisibleText(what) << " (" << percent << "%)\x1b[K" << std::flush;
    drawn_ = true;
  };
}

ImportProgress ProgressLines(std::ostream& out, ImportProgress also) {
  return [&out, also = std::move(also), told = -1](double done, const std::string& what) mutable {
    const int thousandths = static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * 1000));
    // told starts at -1, so the first call prints even 0. A repeated 0.5 prints "progress 500"
    // only once.
    if (thousandths > told) {
      out << "progress " << thousandths << "\n" << std::flush;
      told = thousandths;
    }
    if (also) also(done, what);
  };
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  *terminal_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}
