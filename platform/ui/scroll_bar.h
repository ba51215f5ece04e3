// A vertical scroll bar drawn inside a control along its right edge, with
// an arrow at each end and a thumb that can be dragged. The control hands
// it the pointer and paints it; the bar keeps the first visible line.
#pragma once

#include "platform/base/wintypes.h"

namespace qm {

class VerticalScrollBar {
 public:
  static constexpr int kWidth = 13;

  // `total` lines of which `page` are visible; keeps the top in range.
  void SetRange(int total, int page);
  // Where the bar lies in the control's client coordinates.
  void SetRect(const RECT& bar) { bar_ = bar; }
  const RECT& Rect() const { return bar_; }
  int Top() const { return top_; }
  int MaxTop() const { return total_ > page_ ? total_ - page_ : 0; }
  // Moves the top (clamped); true when it changed.
  bool SetTop(int top);
  bool Needed() const { return total_ > page_; }

  // The pointer on the bar: an arrow scrolls one line, the track one page,
  // the thumb follows the pointer until it is released. Each returns true
  // when the top changed.
  bool PointerDown(POINT p);
  bool PointerMove(POINT p);
  void PointerUp() { dragging_ = false; }
  bool Dragging() const { return dragging_; }

  void Paint(HDC hdc, bool enabled) const;

 private:
  RECT UpArrow() const;
  RECT DownArrow() const;
  RECT Track() const;
  RECT Thumb() const;

  RECT bar_{};
  int total_ = 0;
  int page_ = 1;
  int top_ = 0;
  bool dragging_ = false;
  int grabOffset_ = 0;  // pointer's distance below the thumb's top while dragging
};

}  // namespace qm
