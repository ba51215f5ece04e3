// The report view's header: a divider dragged resizes the column to its
// left, a divider double-tapped fits that column to its widest cell in
// view, a heading tapped is LVN_COLUMNCLICK. Each step is told to the parent
// as the header notifications (commctrl.h).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/controls/list_view_behaviour.h"
#include "platform/ui/window/paint_util.h"

namespace qm {

using namespace list_view;

int ListViewBehaviour::DividerAt(const ListViewLayout& l, POINT p) const {
  if (!PtInRect(&l.header, p)) return -1;
  // The nearest edge within the grip; of edges at one place (columns
  // narrowed to nothing) the last, so that a hidden column can be pulled
  // out again.
  int best = -1;
  int bestDistance = kDividerGrip + 1;
  std::int64_t edge = l.header.left - horizontal_.Position();
  const std::vector<ListViewModel::Column>& columns = model_.Columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    edge += columns[c].width;
    const std::int64_t distance = std::abs(static_cast<std::int64_t>(p.x) - edge);
    if (distance <= bestDistance) {
      best = static_cast<int>(c);
      bestDistance = static_cast<int>(distance);
    }
  }
  return best;
}

int ListViewBehaviour::HeadingAt(const ListViewLayout& l, POINT p) const {
  if (!PtInRect(&l.header, p)) return -1;
  std::int64_t right = l.header.left - horizontal_.Position();
  const std::vector<ListViewModel::Column>& columns = model_.Columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    right += columns[c].width;
    if (p.x < right) return static_cast<int>(c);
  }
  return -1;
}

LRESULT ListViewBehaviour::NotifyHeader(UINT code, int column, int width) const {
  HDITEM item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  NMHEADER header{};
  header.hdr.code = code;
  header.iItem = column;
  header.iButton = 0;
  header.pitem = &item;
  return Notify(header.hdr);
}

bool ListViewBehaviour::UserSetsWidth(int column, int width) {
  width = std::max(width, 0);
  if (column < 0 || column >= static_cast<int>(model_.Columns().size())) return false;
  if (model_.Columns()[static_cast<size_t>(column)].width == width) return false;
  const HWND self = hwnd_;
  if (NotifyHeader(HDN_ITEMCHANGING, column, width) != 0) return false;  // refused
  if (!ToWindow(self) || column >= static_cast<int>(model_.Columns().size())) return false;
  model_.SetColumnWidth(column, width);
  Refresh();
  NotifyHeader(HDN_ITEMCHANGED, column, width);
  return ToWindow(self) != nullptr;
}

int ListViewBehaviour::FitWidth(int column, bool withHeading) {
  if (column < 0 || column >= static_cast<int>(model_.Columns().size())) return 0;
  const ListViewLayout l = ComputeLayout();
  const HFONT font = ListViewFont(w_);
  const std::int64_t first = vertical_.Position() / RowHeight();
  const std::int64_t end = std::min<std::int64_t>(
      Count(), (vertical_.Position() + (l.rows.bottom - l.rows.top) + RowHeight() - 1) / RowHeight());
  int widest = 0;
  const HWND self = hwnd_;
  for (std::int64_t row = first; row < end; ++row) {
    widest = std::max(widest, TextWidth(font, CellText(static_cast<int>(row), column)));
    if (!ToWindow(self)) return 0;  // the parent closed while giving a text
  }
  if (withHeading || first >= end) {
    widest = std::max(widest, TextWidth(font, model_.Columns()[static_cast<size_t>(column)].heading));
  }
  // The text lies between the cell's padding on the left and half of it on
  // the right (list_view_paint.cpp).
  return widest + kCellPadding + kCellPadding / 2;
}

void ListViewBehaviour::OnHeaderPress(const ListViewLayout& l, POINT p) {
  const int divider = DividerAt(l, p);
  if (divider < 0) {
    press_ = Press::kHeading;
    pressColumn_ = HeadingAt(l, p);
    return;
  }
  const DWORD now = ::GetTickCount();
  const bool doubleTap = divider == lastDividerTap_ && now - lastDividerTapTime_ <= kDoubleTapMs &&
                         std::abs(p.x - lastDividerTapPoint_.x) <= kDoubleTapDistance &&
                         std::abs(p.y - lastDividerTapPoint_.y) <= kDoubleTapDistance;
  lastDividerTap_ = doubleTap ? -1 : divider;
  lastDividerTapTime_ = now;
  lastDividerTapPoint_ = p;
  const HWND self = hwnd_;
  if (doubleTap) {
    press_ = Press::kNone;
    NotifyHeader(HDN_DIVIDERDBLCLICK, divider, model_.Columns()[static_cast<size_t>(divider)].width);
    if (!ToWindow(self)) return;
    const int fit = FitWidth(divider, false);
    if (ToWindow(self)) UserSetsWidth(divider, fit);
    return;
  }
  press_ = Press::kNone;
  const int width = model_.Columns()[static_cast<size_t>(divider)].width;
  if (NotifyHeader(HDN_BEGINTRACK, divider, width) != 0 || !ToWindow(self)) return;  // kept
  if (divider >= static_cast<int>(model_.Columns().size())) return;
  press_ = Press::kDivider;
  pressColumn_ = divider;
  pressWidth_ = width;
  pressPoint_ = p;
}

void ListViewBehaviour::OnDividerMove(POINT p) {
  UserSetsWidth(pressColumn_, pressWidth_ + (p.x - pressPoint_.x));
}

void ListViewBehaviour::OnHeaderRelease(POINT p, Press was) {
  if (was == Press::kDivider) {
    if (pressColumn_ < static_cast<int>(model_.Columns().size())) {
      NotifyHeader(HDN_ENDTRACK, pressColumn_, model_.Columns()[static_cast<size_t>(pressColumn_)].width);
    }
    return;
  }
  // A heading tapped: told when the stylus comes up on the heading it went
  // down on.
  const ListViewLayout l = ComputeLayout();
  if (pressColumn_ < 0 || HeadingAt(l, p) != pressColumn_) return;
  NMLISTVIEW click{};
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = pressColumn_;
  click.ptAction = p;
  Notify(click.hdr);
}

}  // namespace qm
