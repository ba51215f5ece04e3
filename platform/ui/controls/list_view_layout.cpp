/*
 * Splits a list view's client size into border, header, rows and scroll bars from numbers alone,
 * each bar decided by whether the content overflows the room the other bar leaves.
 */
#include "platform/ui/controls/list_view_layout.h"

#include <algorithm>

#include "platform/ui/controls/scroll_bar.h"

namespace qm {

ListViewLayout ListViewLayout::Compute(const Input& in) {
  ListViewLayout l;
  const int b = in.border ? 1 : 0;
  // The max keeps the inner rectangle from turning inside out when the client is smaller than the
  // border.
  l.inner = RECT{b, b, std::max<LONG>(b, in.client.cx - b), std::max<LONG>(b, in.client.cy - b)};
  const int innerWidth = l.inner.right - l.inner.left;
  const int innerHeight = l.inner.bottom - l.inner.top;
  constexpr int kBar = ScrollBar::kThickness;
  bool needVertical = false;
  bool needHorizontal = false;
  // Two passes, since one bar's thickness can make the other necessary; the second pass sees the
  // bars the first chose.
  for (int pass = 0; pass < 2; ++pass) {
    const int viewWidth = innerWidth - (needVertical ? kBar : 0);
    const int viewHeight = innerHeight - in.headerHeight - (needHorizontal ? kBar : 0);
    needHorizontal = in.contentWidth > viewWidth;
    needVertical = in.rowsHeight > viewHeight;
  }
  const int right = needVertical ? l.inner.right - kBar : l.inner.right;
  const int headerBottom = l.inner.top + in.headerHeight;
  // Rows never end above the header, so a tiny client gives an empty row area rather than an
  // inverted one.
  const int bottom = std::max(needHorizontal ? l.inner.bottom - kBar : l.inner.bottom, headerBottom);
  l.header = RECT{l.inner.left, l.inner.top, right, headerBottom};
  l.rows = RECT{l.inner.left, headerBottom, right, bottom};
  if (needVertical) l.vertical = RECT{right, l.inner.top, l.inner.right, bottom};
  if (needHorizontal) l.horizontal = RECT{l.inner.left, bottom, right, l.inner.bottom};
  if (needVertical && needHorizontal) l.corner = RECT{right, bottom, l.inner.right, l.inner.bottom};
  return l;
}

}  // namespace qm
