// The list view's input: keys, the stylus on the rows and on the scroll
// bars, the wheel; and the scrolling and highlighting they cause.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/controls/list_view_behaviour.h"

namespace qm {

using namespace list_view;

// ---- scrolling and selection -----------------------------------------------------

void ListViewBehaviour::Refresh() {
  // ComputeLayout is called for its side effects: it remeasures the font and gives both scroll
  // bars fresh rectangles and ranges before the repaint.
  ComputeLayout();
  Repaint();
}

void ListViewBehaviour::Repaint() {
  // Nothing is invalidated while redraw_ is off; otherwise the whole client area is marked,
  // without erasing the background.
  if (redraw_) WindowSystem::Get().Invalidate(w_, nullptr, false);
}

void ListViewBehaviour::ScrollTo(std::int64_t x, std::int64_t y) {
  ComputeLayout();
  // A bitwise or, not ||, so the vertical position is still set when the horizontal one already
  // moved.
  const bool moved = horizontal_.SetPosition(x) | vertical_.SetPosition(y);
  if (moved) Repaint();
}

void ListViewBehaviour::EnsureVisible(int row) {
  if (row < 0 || row >= Count()) return;
  const ListViewLayout l = ComputeLayout();
  const std::int64_t top = static_cast<std::int64_t>(row) * RowHeight();
  const std::int64_t page = l.rows.bottom - l.rows.top;
  std::int64_t y = vertical_.Position();
  // Scrolls only as far as needed: with rows 20 high, a page of 100 and position 0, row 7 (top
  // 140) gives y = 140 + 20 - 100 = 60, leaving it on the bottom edge.
  if (top < y) {
    y = top;
  } else if (top + RowHeight() > y + page) {
    y = top + RowHeight() - page;
  }
  ScrollTo(horizontal_.Position(), y);
}

void ListViewBehaviour::Highlight(int row) {
  if (model_.SetHighlighted(row)) Repaint();
}

// ---- input -------------------------------------------------------------------------

LRESULT ListViewBehaviour::Notify(NMHDR& header) const {
  // Fills the sender fields for every notification; without a parent nothing is sent and 0 comes
  // back, which UserSetsWidth takes as not refused.
  header.hwndFrom = hwnd_;
  header.idFrom = static_cast<UINT_PTR>(w_->id);
  Window* parent = w_->parent;
  if (parent == nullptr) return 0;
  return ::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(w_->id),
                       reinterpret_cast<LPARAM>(&header));
}

bool ListViewBehaviour::NotifyActivate(UINT code, int row, int column, POINT at) {
  NMITEMACTIVATE activate{};
  activate.hdr.code = code;
  activate.iItem = row;
  activate.iSubItem = row < 0 ? -1 : column;
  activate.ptAction = at;
  const HWND self = hwnd_;
  Notify(activate.hdr);
  // False when the parent's handling destroyed the control, so callers stop touching it.
  return ToWindow(self) != nullptr;
}

void ListViewBehaviour::OnKeyDown(UINT key) {
  NMLVKEYDOWN keyDown{};
  keyDown.hdr.code = LVN_KEYDOWN;
  keyDown.wVKey = static_cast<WORD>(key);
  const HWND self = hwnd_;
  Notify(keyDown.hdr);
  if (!ToWindow(self)) return;  // the parent closed on the key

  const int count = Count();
  const int highlighted = model_.Highlighted();
  // Page keys count from row 0 when nothing is highlighted; up and down then both land on row 0.
  const int from = std::max(highlighted, 0);
  int to = highlighted;
  switch (key) {
    case VK_UP: to = highlighted < 0 ? 0 : highlighted - 1; break;
    case VK_DOWN: to = highlighted < 0 ? 0 : highlighted + 1; break;
    // With row 3 highlighted and five rows per page, VK_PRIOR gives -2, which the clamp below
    // turns into row 0.
    case VK_PRIOR: to = from - PerPage(); break;
    case VK_NEXT: to = from + PerPage(); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_LEFT: ScrollTo(horizontal_.Position() - kSidewaysStep, vertical_.Position()); return;
    case VK_RIGHT: ScrollTo(horizontal_.Position() + kSidewaysStep, vertical_.Position()); return;
    case VK_RETURN: NotifyActivate(NM_RETURN, highlighted, 0, POINT{0, 0}); return;
    default: return;
  }
  // Checked after the switch so sideways keys and Enter still work in an empty list, and before
  // the clamp, whose upper bound would be -1.
  if (count == 0) return;
  to = std::clamp(to, 0, count - 1);
  Highlight(to);
  EnsureVisible(to);
}

void ListViewBehaviour::OnPress(POINT p) {
  ::SetFocus(hwnd_);
  // Taking the focus can run other window code that destroys this control, so it is checked before
  // going on.
  if (!ToWindow(hwnd_)) return;
  const ListViewLayout layout = ComputeLayout();
  dragging_ = false;
  // Scroll bars are tested before the header and rows; press_ records where the press began, and
  // OnMove and OnRelease act on it.
  ScrollBar* bar = vertical_.Contains(p) ? &vertical_ : horizontal_.Contains(p) ? &horizontal_ : nullptr;
  if (bar != nullptr) {
    press_ = bar == &vertical_ ? Press::kVerticalBar : Press::kHorizontalBar;
    bar->Press(p, bar == &vertical_ ? RowHeight() : kSidewaysStep);
    repeating_ = false;
    ::SetTimer(hwnd_, kRepeatTimer, kRepeatDelayMs, nullptr);
    Repaint();
    return;
  }
  if (PtInRect(&layout.header, p)) {
    OnHeaderPress(layout, p);
    return;
  }
  press_ = Press::kRows;
  // The press point and scroll positions are kept so a drag scrolls relative to where it began.
  pressPoint_ = p;
  pressScrollX_ = horizontal_.Position();
  pressScrollY_ = vertical_.Position();
}

void ListViewBehaviour::OnMove(POINT p) {
  switch (press_) {
    case Press::kVerticalBar:
      if (vertical_.Drag(p)) Repaint();
      return;
    case Press::kHorizontalBar:
      if (horizontal_.Drag(p)) Repaint();
      return;
    case Press::kRows: {
      const int dx = p.x - pressPoint_.x;
      const int dy = p.y - pressPoint_.y;
      // Once past the threshold the press stays a drag until the next press resets it, and its
      // release is not a click.
      if (!dragging_ && std::max(std::abs(dx), std::abs(dy)) > kDragThreshold) dragging_ = true;
      // The rows follow the stylus.
      if (dragging_) ScrollTo(pressScrollX_ - dx, pressScrollY_ - dy);
      return;
    }
    case Press::kDivider:
      OnDividerMove(p);
      return;
    case Press::kHeading:
    case Press::kNone:
      return;
  }
}

void ListViewBehaviour::OnRelease(POINT p) {
  const Press was = press_;
  press_ = Press::kNone;
  if (was == Press::kVerticalBar || was == Press::kHorizontalBar) {
    ::KillTimer(hwnd_, kRepeatTimer);
    vertical_.Release();
    horizontal_.Release();
    Repaint();
    return;
  }
  if (was == Press::kDivider || was == Press::kHeading) {
    OnHeaderRelease(p, was);
    return;
  }
  if (was != Press::kRows || dragging_) return;
  LVHITTESTINFO hit{};
  hit.pt = p;
  HitTest(hit);
  // A tap below the rows or past the columns highlights nothing (-1), yet is still told to the
  // parent as NM_CLICK with row -1.
  Highlight(hit.iItem);
  NotifyActivate(NM_CLICK, hit.iItem, hit.iSubItem, p);
}

void ListViewBehaviour::OnRepeat() {
  // The first tick comes after the initial delay; from then on the timer fires at the faster rate.
  if (!repeating_) {
    repeating_ = true;
    ::SetTimer(hwnd_, kRepeatTimer, kRepeatEveryMs, nullptr);
  }
  bool moved = false;
  if (press_ == Press::kVerticalBar) moved = vertical_.Repeat(RowHeight());
  if (press_ == Press::kHorizontalBar) moved = horizontal_.Repeat(kSidewaysStep);
  // A tick arriving after the release stops the timer.
  if (press_ == Press::kNone) ::KillTimer(hwnd_, kRepeatTimer);
  if (moved) Repaint();
}

void ListViewBehaviour::OnWheel(int delta) {
  // A positive delta scrolls up; the division truncates toward zero, so a delta too small for one
  // whole row scrolls nothing.
  const std::int64_t rows = -static_cast<std::int64_t>(delta) * kWheelRows / WHEEL_DELTA;
  ScrollTo(horizontal_.Position(), vertical_.Position() + rows * RowHeight());
}

}  // namespace qm
