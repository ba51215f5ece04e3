// Where the parts of a list view lie in its client area: the border, the
// header, the rows and the scroll bars each side needs.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace qm {

struct ListViewLayout {
  struct Input {
    SIZE client;                // the control's client size
    bool border;                // a one-pixel frame inside the client area
    int headerHeight;           // 0 without a header
    std::int64_t rowsHeight;    // all rows together
    int contentWidth;           // the columns together; 0: as wide as the view
  };

  RECT inner{};       // inside the border
  RECT header{};      // empty without a header
  RECT rows{};        // where rows are drawn
  RECT vertical{};    // the scroll bars, empty where not needed
  RECT horizontal{};
  RECT corner{};      // between two scroll bars

  // A vertical bar when the rows are taller than the view, a horizontal one
  // when the columns are wider; either one's room may call for the other.
  static ListViewLayout Compute(const Input& in);
};

}  // namespace qm
