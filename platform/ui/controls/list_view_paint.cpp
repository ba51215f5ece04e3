// The list view's geometry and painting.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/ui/controls/control_util.h"
#include "platform/ui/controls/list_view_behaviour.h"
#include "platform/ui/window/paint_util.h"
#include "platform/ui/window/theme.h"

namespace qm {

using namespace list_view;

// ---- geometry --------------------------------------------------------------------

void ListViewBehaviour::MeasureFont() {
  HFONT font = ListViewFont(w_);
  // The font handle is cached; the line height is remeasured only when it changes.
  if (font == measuredFont_) return;
  measuredFont_ = font;
  // At least 1, so rowHeight_ is never below 5.
  textHeight_ = std::max(LineHeight(font), 1);
  rowHeight_ = textHeight_ + 4;
}

int ListViewBehaviour::ContentWidth(const ListViewLayout& layout) const {
  // Report view scrolls over the columns' total width; other views are exactly as wide as the row
  // area, so the horizontal range equals its page.
  return Report() ? model_.ColumnsWidth() : layout.rows.right - layout.rows.left;
}

// Every call reads the window's current size, style and font and resets both scroll bars'
// rectangles and ranges, so changes take effect on the next call.
ListViewLayout ListViewBehaviour::ComputeLayout() {
  MeasureFont();
  ListViewLayout::Input in{};
  in.client = SIZE{w_->Width(), w_->Height()};
  in.border = (w_->style & WS_BORDER) || (w_->exStyle & WS_EX_CLIENTEDGE);
  in.headerHeight = Report() && !(w_->style & LVS_NOCOLUMNHEADER) ? HeaderHeight() : 0;
  in.rowsHeight = static_cast<std::int64_t>(Count()) * RowHeight();
  // Outside report view the width is 0, which never calls for a horizontal bar.
  in.contentWidth = Report() ? model_.ColumnsWidth() : 0;
  const ListViewLayout l = ListViewLayout::Compute(in);
  vertical_.SetRect(l.vertical);
  horizontal_.SetRect(l.horizontal);
  vertical_.SetRange(in.rowsHeight, l.rows.bottom - l.rows.top);
  horizontal_.SetRange(ContentWidth(l), l.rows.right - l.rows.left);
  return l;
}

void ListViewBehaviour::HitTest(LVHITTESTINFO& info) {
  const ListViewLayout l = ComputeLayout();
  info.iItem = -1;
  info.iSubItem = -1;
  info.flags = LVHT_NOWHERE;
  const POINT p = info.pt;
  // Any point above the rows, the header included.
  if (p.y < l.rows.top) {
    info.flags = LVHT_ABOVE;
    return;
  }
  // Any other point off the rows counts as below them if past their bottom, else as to the right.
  if (!PtInRect(&l.rows, p)) {
    info.flags = p.y >= l.rows.bottom ? LVHT_BELOW : LVHT_TORIGHT;
    return;
  }
  // Client point to content: with rows.top 20, position 50 and rows 18 high, y 60 gives 90, row 5.
  const std::int64_t y = p.y - l.rows.top + vertical_.Position();
  const std::int64_t row = y / RowHeight();
  // Empty space below the last row, like a point past the last column, stays LVHT_NOWHERE with row
  // -1.
  if (row >= Count()) return;
  const std::int64_t x = p.x - l.rows.left + horizontal_.Position();
  int column = -1;
  if (Report()) {
    std::int64_t right = 0;
    for (size_t c = 0; c < model_.Columns().size(); ++c) {
      right += model_.Columns()[c].width;
      if (x < right) {
        column = static_cast<int>(c);
        break;
      }
    }
  } else if (x < ContentWidth(l)) {
    column = 0;
  }
  if (column < 0) return;
  info.iItem = static_cast<int>(row);
  info.iSubItem = column;
  info.flags = LVHT_ONITEM;
}

RECT ListViewBehaviour::ItemRect(int row, int code) {
  // Relative to the client, so rows scrolled out of view get rectangles outside the row area.
  const ListViewLayout l = ComputeLayout();
  const int top = static_cast<int>(l.rows.top + static_cast<std::int64_t>(row) * RowHeight() -
                                   vertical_.Position());
  const int left = static_cast<int>(l.rows.left - horizontal_.Position());
  int right = left + ContentWidth(l);
  // LVIR_LABEL narrows a report row to column 0; every other code gives the whole row.
  if (code == LVIR_LABEL && Report() && !model_.Columns().empty()) right = left + model_.Columns()[0].width;
  return RECT{left, top, right, top + RowHeight()};
}

int ListViewBehaviour::PerPage() {
  const ListViewLayout l = ComputeLayout();
  // At least 1, so paging keys move even when no full row fits.
  return std::max(1, static_cast<int>((l.rows.bottom - l.rows.top) / RowHeight()));
}

// ---- painting -------------------------------------------------------------------------

void ListViewBehaviour::PaintHeader(HDC hdc, const ListViewLayout& l, HFONT font) {
  if (IsRectEmpty(&l.header)) return;
  FillSolid(hdc, l.header, theme::kMenuBar);
  // Headings start left of the header by the horizontal scroll, keeping them over their cells.
  int x = static_cast<int>(l.header.left - horizontal_.Position());
  for (const ListViewModel::Column& c : model_.Columns()) {
    const RECT cell{x, l.header.top, x + c.width, l.header.bottom};
    x += c.width;
    // Headings wholly outside the header are skipped, but their widths still advance x.
    if (cell.right <= l.header.left || cell.left >= l.header.right) continue;
    // The same padding as the cells, so headings line up with the texts below.
    RECT text{cell.left + kCellPadding, cell.top, cell.right - kCellPadding / 2, cell.bottom};
    UINT align = c.format == LVCFMT_RIGHT ? DT_RIGHT : c.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawLabel(hdc, c.heading, text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, font,
              theme::kText);
    Line(hdc, cell.right - 1, cell.top + 2, cell.right - 1, cell.bottom - 2, theme::kMenuBarLine);
  }
  Line(hdc, l.header.left, l.header.bottom - 1, l.header.right, l.header.bottom - 1,
       theme::kMenuBarLine);
}

void ListViewBehaviour::PaintRow(HDC hdc, const ListViewLayout& l, int row, HFONT font, bool focused) {
  const int top = static_cast<int>(l.rows.top + static_cast<std::int64_t>(row) * RowHeight() -
                                   vertical_.Position());
  const int left = static_cast<int>(l.rows.left - horizontal_.Position());
  const bool lit = row == model_.Highlighted();
  const COLORREF highlight = focused ? theme::kHighlight : theme::kInactiveHighlight;
  const COLORREF litText = focused ? theme::kHighlightText : theme::kText;
  // Full-row select and the non-report views fill the whole row width; report view otherwise fills
  // only column 0's cell, below.
  if (lit && (FullRow() || !Report())) {
    FillSolid(hdc, RECT{l.rows.left, top, l.rows.right, top + RowHeight()}, highlight);
  }
  const std::vector<ListViewModel::Column>& columns = model_.Columns();
  const int columnCount = Report() ? static_cast<int>(columns.size()) : 1;
  int x = left;
  for (int c = 0; c < columnCount; ++c) {
    const int width = Report() ? columns[static_cast<size_t>(c)].width : ContentWidth(l);
    const RECT cell{x, top, x + width, top + RowHeight()};
    x += width;
    if (cell.right <= l.rows.left || cell.left >= l.rows.right) continue;
    const bool litCell = lit && (FullRow() || !Report() || c == 0);
    if (lit && c == 0 && !FullRow() && Report()) FillSolid(hdc, cell, highlight);
    const int format = Report() ? columns[static_cast<size_t>(c)].format : LVCFMT_LEFT;
    UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    RECT text{cell.left + kCellPadding, cell.top, cell.right - kCellPadding / 2, cell.bottom};
    DrawLabel(hdc, CellText(row, c), text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS,
              font, litCell ? litText : theme::kText);
    // Getting a cell's text can reach the parent, which may destroy the control; painting stops
    // then.
    if (!ToWindow(hwnd_)) return;
  }
}

void ListViewBehaviour::Paint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd_, &ps);
  const ListViewLayout l = ComputeLayout();
  const RECT all{0, 0, w_->Width(), w_->Height()};
  const HFONT font = ListViewFont(w_);
  const bool focused = WindowSystem::Get().Focus() == w_;
  FillSolid(hdc, l.inner, theme::kMenuBackground);

  const int saved = SaveDC(hdc);
  // Clipping keeps partly visible rows off the header and scroll bars.
  IntersectClipRect(hdc, l.rows.left, l.rows.top, l.rows.right, l.rows.bottom);
  // Only rows touching the view are painted: position 50, rows 20 high and a page of 100 give
  // first 2 and end (50 + 100 + 19) / 20 = 8, so rows 2 to 7, the first and last cut by the clip.
  const std::int64_t first = vertical_.Position() / RowHeight();
  const std::int64_t end = std::min<std::int64_t>(
      Count(), (vertical_.Position() + (l.rows.bottom - l.rows.top) + RowHeight() - 1) / RowHeight());
  for (std::int64_t row = first; row < end && ToWindow(hwnd_); ++row) {
    PaintRow(hdc, l, static_cast<int>(row), font, focused);
  }
  RestoreDC(hdc, saved);
  // If painting a row destroyed the control, the paint ends without the header or bars.
  if (!ToWindow(hwnd_)) {
    EndPaint(hwnd_, &ps);
    return;
  }

  const int savedHeader = SaveDC(hdc);
  IntersectClipRect(hdc, l.header.left, l.header.top, l.header.right, l.header.bottom);
  PaintHeader(hdc, l, font);
  RestoreDC(hdc, savedHeader);

  vertical_.Paint(hdc);
  horizontal_.Paint(hdc);
  if (!IsRectEmpty(&l.corner)) FillSolid(hdc, l.corner, theme::kMenuBar);
  // A left inset means the layout made room for a border, so the frame goes on the outermost pixel
  // ring.
  if (l.inner.left > 0) FrameSolid(hdc, all, theme::kButtonBorder);
  EndPaint(hwnd_, &ps);
}

}  // namespace qm
