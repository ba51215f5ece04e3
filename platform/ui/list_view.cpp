/*
 * Implements a list-view control as a window behaviour. It shows either a report view of columns
 * or a single-column list, with items stored here or, under LVS_OWNERDATA, only counted and
 * fetched from the parent through LVN_GETDISPINFO. Handle dispatches window and LVM_ messages, and
 * model changes end in Refresh or Repaint. ComputeLayout is called before the scroll bars are
 * used, so their rects and ranges match the current size, font and content. Selection is a single
 * row, highlighted_. Dragging the rows scrolls them; a press that never becomes a drag selects and
 * sends NM_CLICK.
 */
#include "platform/ui/list_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/builtin_classes.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/paint_util.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/theme.h"
#include "platform/ui/window_system.h"

namespace qm {

namespace {

constexpr int kCellPadding = 4;        // text from a cell's left edge
constexpr int kDragThreshold = 5;      // pixels a press moves before it is a drag
constexpr int kSidewaysStep = 20;      // Left and Right, pixels
constexpr int kWheelRows = 3;          // rows per notch of the wheel
constexpr UINT_PTR kRepeatTimer = 1;   // a held scroll-bar arrow or track
// The first repeat of a held bar comes after 400 ms, the later ones every 60 ms; OnRepeat switches
// the timer between the two.
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatEveryMs = 60;
// Drawn behind the highlighted row while the control lacks focus.
constexpr COLORREF kInactiveHighlight = RGB(200, 204, 212);

// Width is in pixels and is never negative: InsertColumn and LVM_SETCOLUMNWIDTH clamp it at 0. A
// format other than right or center draws left-aligned.
struct Column {
  int format;
  int width;
  std::u16string heading;
};

struct Item {
  std::u16string text;               // column 0
  std::vector<std::u16string> more;  // columns 1, 2, ...; missing ones are empty
  // Set from LVIF_PARAM on insert and returned by LVM_GETITEM.
  LPARAM param = 0;
};

// Where the parts of the control lie, in its client coordinates.
struct Layout {
  RECT header{};  // empty without a header
  RECT rows{};    // where rows are drawn
  RECT inner{};   // inside the border
};

// Handle sets w_ and hwnd_ from its window on every message, before anything else uses them.
class ListViewBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // What the current left-button press began on; it decides what OnMove and OnRelease do.
  enum class Press { kNone, kRows, kVerticalBar, kHorizontalBar };

  // ---- model
  bool Report() const { return (w_->style & LVS_TYPEMASK) == LVS_REPORT; }
  bool OwnerData() const { return (w_->style & LVS_OWNERDATA) != 0; }
  bool FullRow() const { return (exStyle_ & LVS_EX_FULLROWSELECT) != 0; }
  // Under owner data items_ stays empty and only the count set by LVM_SETITEMCOUNT is kept.
  int Count() const { return OwnerData() ? ownerCount_ : static_cast<int>(items_.size()); }
  std::u16string CellText(int row, int column) const;
  int InsertItem(const LVITEM& item);
  bool DeleteItem(int row);
  void DeleteAll();
  int InsertColumn(int at, const LVCOLUMN& column);
  bool SetItemText(int row, int column, LPCWSTR text);
  int GetItemText(int row, LVITEM& item) const;
  void SetState(int row, UINT state, UINT mask);
  UINT GetState(int row, UINT mask) const;
  int NextItem(int start, UINT flags) const;

  // ---- geometry
  void MeasureFont();
  int RowHeight() const { return rowHeight_; }
  int HeaderHeight() const { return rowHeight_ + 2; }
  int ContentWidth(const Layout& layout) const;
  Layout ComputeLayout();
  void HitTest(LVHITTESTINFO& info);
  RECT ItemRect(int row, int code);
  int PerPage();

  // ---- scrolling and selection
  void Refresh();  // layout, bars and a repaint after any change
  void Repaint();
  void ScrollTo(std::int64_t x, std::int64_t y);
  void EnsureVisible(int row);
  void Highlight(int row);

  // ---- input
  void OnKeyDown(UINT key);
  void OnPress(POINT p);
  void OnMove(POINT p);
  void OnRelease(POINT p);
  void OnRepeat();
  void OnWheel(int delta);
  // Sends NM_CLICK or NM_RETURN; false when the window went away meanwhile.
  bool NotifyActivate(UINT code, int row, int column, POINT at);
  LRESULT Notify(NMHDR& header) const;

  void Paint();
  void PaintHeader(HDC hdc, const Layout& layout, HFONT font);
  void PaintRow(HDC hdc, const Layout& layout, int row, HFONT font, bool focused);

  Window* w_ = nullptr;
  HWND hwnd_ = nullptr;
  std::vector<Column> columns_;
  std::vector<Item> items_;
  // Used only with LVS_OWNERDATA.
  int ownerCount_ = 0;
  int highlighted_ = -1;  // selected and focused
  DWORD exStyle_ = 0;
  // Cleared by WM_SETREDRAW(FALSE), which stops invalidation; turning it back on refreshes.
  bool redraw_ = true;
  // The font whose metrics textHeight_ and rowHeight_ hold; MeasureFont does nothing while the
  // font is unchanged.
  HFONT measuredFont_ = nullptr;
  int rowHeight_ = 16;
  int textHeight_ = 13;
  ScrollBar vertical_{ScrollBar::Orientation::kVertical};
  ScrollBar horizontal_{ScrollBar::Orientation::kHorizontal};
  Press press_ = Press::kNone;
  // Where a rows press began and the scroll positions at that moment, so a drag scrolls relative
  // to them.
  POINT pressPoint_{};
  std::int64_t pressScrollX_ = 0;
  std::int64_t pressScrollY_ = 0;
  // Set once a rows press moves beyond kDragThreshold; the release then selects nothing.
  bool dragging_ = false;
  // False during the initial delay of a held bar, true once the faster period runs.
  bool repeating_ = false;
};

HFONT FontOf(const Window* w) { return w->font ? w->font : GetStockFontForControls(); }

// Counts characters up to the first NUL, but never more than `bound`; SIZE_MAX reads up to the
// NUL.
size_t BoundedLength(LPCWSTR text, size_t bound) {
  size_t n = 0;
  while (n < bound && text[n] != 0) ++n;
  return n;
}

// ---- model ---------------------------------------------------------------------

std::u16string ListViewBehaviour::CellText(int row, int column) const {
  // A row out of range gives empty text.
  if (row < 0 || row >= Count()) return {};
  if (!OwnerData()) {
    const Item& item = items_[static_cast<size_t>(row)];
    if (column == 0) return item.text;
    // Column 3 reads more[2]. A missing entry or a negative column gives empty text.
    const size_t more = static_cast<size_t>(column) - 1;
    return column > 0 && more < item.more.size() ? item.more[more] : std::u16string();
  }
  // Owner data: the text is asked of the parent, which gets a stack buffer to fill.
  WCHAR buffer[kListViewTextMax];
  buffer[0] = 0;
  NMLVDISPINFO info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  info.item.pszText = buffer;
  info.item.cchTextMax = kListViewTextMax;
  info.hdr.code = LVN_GETDISPINFO;
  Notify(info.hdr);
  if (info.item.pszText == nullptr) return {};
  // The parent fills the buffer or points at text of its own.
  const size_t bound = info.item.pszText == buffer ? kListViewTextMax : SIZE_MAX;
  return std::u16string(info.item.pszText, BoundedLength(info.item.pszText, bound));
}

int ListViewBehaviour::InsertItem(const LVITEM& item) {
  // Owner-data lists hold no items of their own, so insertion fails with -1.
  if (OwnerData()) return -1;
  // A negative iItem inserts at the top; one past the end appends.
  const int at = std::clamp(item.iItem, 0, Count());
  Item added;
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr) added.text = item.pszText;
  if (item.mask & LVIF_PARAM) added.param = item.lParam;
  items_.insert(items_.begin() + at, std::move(added));
  // A highlighted row at or after the insertion point moves down with its item.
  if (highlighted_ >= at) ++highlighted_;
  // An item inserted as selected takes the highlight from any other row.
  if ((item.mask & LVIF_STATE) && (item.stateMask & item.state & LVIS_SELECTED)) highlighted_ = at;
  Refresh();
  return at;
}

bool ListViewBehaviour::DeleteItem(int row) {
  if (OwnerData() || row < 0 || row >= Count()) return false;
  items_.erase(items_.begin() + row);
  // Deleting the highlighted row clears the highlight; a highlight below it moves up one.
  if (highlighted_ == row) highlighted_ = -1;
  if (highlighted_ > row) --highlighted_;
  Refresh();
  return true;
}

void ListViewBehaviour::DeleteAll() {
  items_.clear();
  // Owner data has its count reset too. Both scroll positions go back to 0 before the layout is
  // recomputed.
  if (OwnerData()) ownerCount_ = 0;
  highlighted_ = -1;
  vertical_.SetPosition(0);
  horizontal_.SetPosition(0);
  Refresh();
}

int ListViewBehaviour::InsertColumn(int at, const LVCOLUMN& column) {
  at = std::clamp(at, 0, static_cast<int>(columns_.size()));
  // Fields missing from the mask default to left format, zero width and an empty heading; a
  // negative width becomes 0.
  Column added{(column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT,
               (column.mask & LVCF_WIDTH) ? std::max(column.cx, 0) : 0,
               (column.mask & LVCF_TEXT) && column.pszText ? column.pszText : u""};
  columns_.insert(columns_.begin() + at, std::move(added));
  // The items' texts move with their columns.
  for (Item& item : items_) {
    // Inserting at 0 shifts the old column-0 text into more[0] and leaves column 0 empty.
    // Inserting at k > 0 adds an empty more[k-1] only when the item already holds that entry. For
    // example, at 2 with one entry in more nothing changes, since missing entries read empty
    // anyway.
    if (at == 0) {
      item.more.insert(item.more.begin(), std::move(item.text));
      item.text.clear();
    } else if (static_cast<size_t>(at) - 1 < item.more.size()) {
      item.more.insert(item.more.begin() + (at - 1), u"");
    }
  }
  Refresh();
  return at;
}

bool ListViewBehaviour::SetItemText(int row, int column, LPCWSTR text) {
  // Fails for owner data, rows out of range and negative columns.
  if (OwnerData() || row < 0 || row >= Count() || column < 0) return false;
  Item& item = items_[static_cast<size_t>(row)];
  std::u16string* slot = &item.text;
  if (column > 0) {
    const size_t more = static_cast<size_t>(column) - 1;
    // Grows `more` with empty strings up to the column: column 4 on an item with one entry in more
    // resizes it to 4.
    if (item.more.size() <= more) item.more.resize(more + 1);
    slot = &item.more[more];
  }
  *slot = text ? text : u"";
  // Text does not change the layout, so a repaint is enough.
  Repaint();
  return true;
}

int ListViewBehaviour::GetItemText(int row, LVITEM& item) const {
  // Without a buffer nothing is written and 0 is returned.
  if (item.pszText == nullptr || item.cchTextMax <= 0) return 0;
  const std::u16string text = CellText(row, item.iSubItem);
  // At most cchTextMax - 1 characters are copied, leaving room for the NUL: a 10-character text
  // into a buffer of 4 copies 3 and returns 3.
  const int n = std::min(static_cast<int>(text.size()), item.cchTextMax - 1);
  std::copy(text.begin(), text.begin() + n, item.pszText);
  item.pszText[n] = 0;
  return n;
}

void ListViewBehaviour::SetState(int row, UINT state, UINT mask) {
  // Only the selected and focused bits count; a change to other bits is ignored.
  if (!(mask & (LVIS_SELECTED | LVIS_FOCUSED))) return;
  // Either bit, set in both state and mask, counts as on, since both mean the one highlighted row.
  const bool on = (state & mask & (LVIS_SELECTED | LVIS_FOCUSED)) != 0;
  // A negative row means every row. Turning off clears the highlight; turning on does nothing,
  // since only one row can be lit.
  if (row < 0) {
    if (!on) Highlight(-1);
    return;
  }
  if (row >= Count()) return;
  // Turning on moves the highlight to this row; turning off clears it only when this row holds it.
  if (on) {
    Highlight(row);
  } else if (row == highlighted_) {
    Highlight(-1);
  }
}

UINT ListViewBehaviour::GetState(int row, UINT mask) const {
  // The highlighted row reports whichever of the selected and focused bits the mask asks for.
  return row >= 0 && row == highlighted_ ? mask & (LVIS_SELECTED | LVIS_FOCUSED) : 0;
}

int ListViewBehaviour::NextItem(int start, UINT flags) const {
  // With the selected or focused flag the only answer is the highlighted row, and only when it
  // lies after `start`; start -1 finds it anywhere.
  if (flags & (LVNI_SELECTED | LVNI_FOCUSED)) return highlighted_ > start ? highlighted_ : -1;
  // Otherwise this gives the next row, or -1 past the end.
  return start + 1 < Count() ? start + 1 : -1;
}

// ---- geometry --------------------------------------------------------------------

void ListViewBehaviour::MeasureFont() {
  HFONT font = FontOf(w_);
  if (font == measuredFont_) return;
  measuredFont_ = font;
  // A memory DC is used just to read the font's metrics.
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  // A height of at least 1 keeps divisions by RowHeight from dividing by zero. Rows are 4 pixels
  // taller than the text: 13 gives 17.
  textHeight_ = std::max<int>(tm.tmHeight, 1);
  rowHeight_ = textHeight_ + 4;
}

int ListViewBehaviour::ContentWidth(const Layout& layout) const {
  // In list view the content is as wide as the rows area, so it never scrolls sideways.
  if (!Report()) return layout.rows.right - layout.rows.left;
  int width = 0;
  for (const Column& c : columns_) width += c.width;
  return width;
}

Layout ListViewBehaviour::ComputeLayout() {
  MeasureFont();
  Layout l;
  // A one-pixel border is drawn for WS_BORDER or WS_EX_CLIENTEDGE.
  const int border = (w_->style & WS_BORDER) || (w_->exStyle & WS_EX_CLIENTEDGE) ? 1 : 0;
  // The max keeps the inner rect from turning inside out in a very small window.
  l.inner = RECT{border, border, std::max(border, w_->Width() - border),
                 std::max(border, w_->Height() - border)};
  const int headerHeight = Report() && !(w_->style & LVS_NOCOLUMNHEADER) ? HeaderHeight() : 0;
  int columnsWidth = 0;
  for (const Column& c : columns_) columnsWidth += c.width;
  // 64 bits so the row count times the row height cannot overflow.
  const std::int64_t rowsHeight = static_cast<std::int64_t>(Count()) * RowHeight();
  const int innerWidth = l.inner.right - l.inner.left;
  const int innerHeight = l.inner.bottom - l.inner.top;
  bool needVertical = false;
  bool needHorizontal = false;
  // Each bar takes room from the other direction, so the need for bars is decided twice. For
  // example, with an inner area of 200 by 100, a header of 18, rows 80 high and columns 250 wide,
  // pass 0 needs only the horizontal bar. Pass 1 then sees 82 minus the bar's thickness of height
  // and adds the vertical bar if that is less than 80.
  for (int pass = 0; pass < 2; ++pass) {
    const int viewWidth = innerWidth - (needVertical ? ScrollBar::kThickness : 0);
    const int viewHeight = innerHeight - headerHeight - (needHorizontal ? ScrollBar::kThickness : 0);
    needHorizontal = Report() && columnsWidth > viewWidth;
    needVertical = rowsHeight > viewHeight;
  }
  const int barRight = needVertical ? l.inner.right - ScrollBar::kThickness : l.inner.right;
  const int barBottom = needHorizontal ? l.inner.bottom - ScrollBar::kThickness : l.inner.bottom;
  l.header = RECT{l.inner.left, l.inner.top, barRight, l.inner.top + headerHeight};
  // The max keeps the rows rect from inverting when the header fills the space.
  l.rows = RECT{l.inner.left, l.inner.top + headerHeight, barRight, std::max(barBottom, l.inner.top + headerHeight)};
  vertical_.SetRect(needVertical ? RECT{barRight, l.inner.top, l.inner.right, barBottom} : RECT{});
  horizontal_.SetRect(needHorizontal ? RECT{l.inner.left, barBottom, barRight, l.inner.bottom} : RECT{});
  // The ranges compare content against the visible extent, both in pixels.
  vertical_.SetRange(rowsHeight, l.rows.bottom - l.rows.top);
  horizontal_.SetRange(ContentWidth(l), l.rows.right - l.rows.left);
  return l;
}

void ListViewBehaviour::HitTest(LVHITTESTINFO& info) {
  const Layout l = ComputeLayout();
  info.iItem = -1;
  info.iSubItem = -1;
  info.flags = LVHT_NOWHERE;
  const POINT p = info.pt;
  // Points above the rows, in the header or top border, are LVHT_ABOVE.
  if (p.y < l.rows.top) {
    info.flags = LVHT_ABOVE;
    return;
  }
  if (!PtInRect(&l.rows, p)) {
    // Points below the rows are LVHT_BELOW; anything else outside them, such as on the vertical
    // bar, is LVHT_TORIGHT.
    info.flags = p.y >= l.rows.bottom ? LVHT_BELOW : LVHT_TORIGHT;
    return;
  }
  // The point in content pixels: 30 below the rows' top while scrolled 40, with rows 17 high,
  // gives y 70 and row 4.
  const std::int64_t y = p.y - l.rows.top + vertical_.Position();
  const std::int64_t row = y / RowHeight();
  // Below the last row the result stays LVHT_NOWHERE with item -1.
  if (row >= Count()) return;
  const std::int64_t x = p.x - l.rows.left + horizontal_.Position();
  int column = -1;
  if (Report()) {
    std::int64_t right = 0;
    // The column is the first whose right edge lies past x; beyond the last column there is none.
    for (size_t c = 0; c < columns_.size(); ++c) {
      right += columns_[c].width;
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
  // The rect is in client coordinates and may lie outside the visible rows. LVIR_LABEL in report
  // view covers only the first column; any other code covers the content width.
  const Layout l = ComputeLayout();
  const int top = static_cast<int>(l.rows.top + static_cast<std::int64_t>(row) * RowHeight() -
                                   vertical_.Position());
  const int left = static_cast<int>(l.rows.left - horizontal_.Position());
  int right = left + ContentWidth(l);
  if (code == LVIR_LABEL && Report() && !columns_.empty()) right = left + columns_[0].width;
  return RECT{left, top, right, top + RowHeight()};
}

int ListViewBehaviour::PerPage() {
  const Layout l = ComputeLayout();
  // Counts only whole rows that fit, but at least one.
  return std::max(1, static_cast<int>((l.rows.bottom - l.rows.top) / RowHeight()));
}

// ---- scrolling and selection -----------------------------------------------------

void ListViewBehaviour::Refresh() {
  // The layout comes first so bar ranges and rects match before the repaint.
  ComputeLayout();
  Repaint();
}

void ListViewBehaviour::Repaint() {
  // The whole window is invalidated without erasing, unless redraw is off.
  if (redraw_) WindowSystem::Get().Invalidate(w_, nullptr, false);
}

void ListViewBehaviour::ScrollTo(std::int64_t x, std::int64_t y) {
  ComputeLayout();
  // The bitwise | makes both SetPosition calls run; with || a horizontal move would skip the
  // vertical one.
  const bool moved = horizontal_.SetPosition(x) | vertical_.SetPosition(y);
  if (moved) Repaint();
}

void ListViewBehaviour::EnsureVisible(int row) {
  if (row < 0 || row >= Count()) return;
  const Layout l = ComputeLayout();
  // A row above the view goes to the top, one below it to the bottom. With row 10, rows 17 high, a
  // page of 85 and position 0, top is 170 and 187 > 85, so y becomes 102, showing rows 6 to 10.
  const std::int64_t top = static_cast<std::int64_t>(row) * RowHeight();
  const std::int64_t page = l.rows.bottom - l.rows.top;
  std::int64_t y = vertical_.Position();
  if (top < y) {
    y = top;
  } else if (top + RowHeight() > y + page) {
    y = top + RowHeight() - page;
  }
  ScrollTo(horizontal_.Position(), y);
}

void ListViewBehaviour::Highlight(int row) {
  if (row == highlighted_) return;
  highlighted_ = row;
  Repaint();
}

// ---- input -------------------------------------------------------------------------

LRESULT ListViewBehaviour::Notify(NMHDR& header) const {
  // Fills in the sender; without a parent nothing is sent and 0 is returned.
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
  // The parent's handler may destroy the control, so the saved handle is checked afterwards.
  const HWND self = hwnd_;
  Notify(activate.hdr);
  return ToWindow(self) != nullptr;
}

void ListViewBehaviour::OnKeyDown(UINT key) {
  NMLVKEYDOWN keyDown{};
  // The parent hears of every key before the control acts on it.
  keyDown.hdr.code = LVN_KEYDOWN;
  keyDown.wVKey = static_cast<WORD>(key);
  const HWND self = hwnd_;
  Notify(keyDown.hdr);
  if (!ToWindow(self)) return;  // the parent closed on the key

  const int count = Count();
  // With no highlight, Page Up and Page Down count from row 0.
  const int from = std::max(highlighted_, 0);
  int to = highlighted_;
  switch (key) {
    case VK_UP: to = highlighted_ < 0 ? 0 : highlighted_ - 1; break;
    case VK_DOWN: to = highlighted_ < 0 ? 0 : highlighted_ + 1; break;
    case VK_PRIOR: to = from - PerPage(); break;
    case VK_NEXT: to = from + PerPage(); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_LEFT: ScrollTo(horizontal_.Position() - kSidewaysStep, vertical_.Position()); return;
    case VK_RIGHT: ScrollTo(horizontal_.Position() + kSidewaysStep, vertical_.Position()); return;
    // Enter reports the current highlight, which may be -1; NotifyActivate then sets the column to
    // -1.
    case VK_RETURN: NotifyActivate(NM_RETURN, highlighted_, 0, POINT{0, 0}); return;
    default: return;
  }
  if (count == 0) return;
  // Moves are clamped to the rows: with 5 rows, row 3 lit and 4 per page, Page Down goes to 7 and
  // then to 4.
  to = std::clamp(to, 0, count - 1);
  Highlight(to);
  EnsureVisible(to);
}

void ListViewBehaviour::OnPress(POINT p) {
  ::SetFocus(hwnd_);
  if (!ToWindow(hwnd_)) return;
  // The layout is computed so the bars' rects are current for Contains.
  ComputeLayout();
  dragging_ = false;
  ScrollBar* bar = vertical_.Contains(p) ? &vertical_ : horizontal_.Contains(p) ? &horizontal_ : nullptr;
  if (bar != nullptr) {
    press_ = bar == &vertical_ ? Press::kVerticalBar : Press::kHorizontalBar;
    // One arrow step is a row vertically and kSidewaysStep pixels horizontally.
    bar->Press(p, bar == &vertical_ ? RowHeight() : kSidewaysStep);
    repeating_ = false;
    ::SetTimer(hwnd_, kRepeatTimer, kRepeatDelayMs, nullptr);
    Repaint();
    return;
  }
  // Any press off the bars, even on the header or border, counts as a rows press.
  press_ = Press::kRows;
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
      // The press becomes a drag once it moves more than 5 pixels along either axis, and stays one
      // until the next press.
      if (!dragging_ && std::max(std::abs(dx), std::abs(dy)) > kDragThreshold) dragging_ = true;
      // The rows follow the stylus.
      if (dragging_) ScrollTo(pressScrollX_ - dx, pressScrollY_ - dy);
      return;
    }
    case Press::kNone:
      return;
  }
}

void ListViewBehaviour::OnRelease(POINT p) {
  const Press was = press_;
  press_ = Press::kNone;
  // Ending a bar press stops the repeat timer and releases both bars.
  if (was == Press::kVerticalBar || was == Press::kHorizontalBar) {
    ::KillTimer(hwnd_, kRepeatTimer);
    vertical_.Release();
    horizontal_.Release();
    Repaint();
    return;
  }
  // A rows press that became a drag selects nothing.
  if (was != Press::kRows || dragging_) return;
  LVHITTESTINFO hit{};
  hit.pt = p;
  HitTest(hit);
  // A tap on no row clears the highlight, and NM_CLICK still goes out with item -1.
  Highlight(hit.iItem);
  NotifyActivate(NM_CLICK, hit.iItem, hit.iSubItem, p);
}

void ListViewBehaviour::OnRepeat() {
  // The first tick comes after kRepeatDelayMs; it resets the timer to the faster period.
  if (!repeating_) {
    repeating_ = true;
    ::SetTimer(hwnd_, kRepeatTimer, kRepeatEveryMs, nullptr);
  }
  bool moved = false;
  if (press_ == Press::kVerticalBar) moved = vertical_.Repeat(RowHeight());
  if (press_ == Press::kHorizontalBar) moved = horizontal_.Repeat(kSidewaysStep);
  // A timer still running after the press ended is stopped here.
  if (press_ == Press::kNone) ::KillTimer(hwnd_, kRepeatTimer);
  if (moved) Repaint();
}

void ListViewBehaviour::OnWheel(int delta) {
  // Each WHEEL_DELTA of turn scrolls 3 rows, and a positive delta scrolls up: delta 120 with rows
  // 17 high moves -51 pixels.
  const std::int64_t rows = -static_cast<std::int64_t>(delta) * kWheelRows / WHEEL_DELTA;
  ScrollTo(horizontal_.Position(), vertical_.Position() + rows * RowHeight());
}

// ---- painting -------------------------------------------------------------------------

void ListViewBehaviour::PaintHeader(HDC hdc, const Layout& l, HFONT font) {
  // Without a header rect nothing is drawn.
  if (IsRectEmpty(&l.header)) return;
  FillSolid(hdc, l.header, theme::kMenuBar);
  // The header scrolls sideways with the rows.
  int x = static_cast<int>(l.header.left - horizontal_.Position());
  for (const Column& c : columns_) {
    const RECT cell{x, l.header.top, x + c.width, l.header.bottom};
    x += c.width;
    // Cells wholly outside the header are skipped.
    if (cell.right <= l.header.left || cell.left >= l.header.right) continue;
    // Text is inset 4 pixels on the left and 2 on the right.
    RECT text{cell.left + kCellPadding, cell.top, cell.right - kCellPadding / 2, cell.bottom};
    UINT align = c.format == LVCFMT_RIGHT ? DT_RIGHT : c.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawLabel(hdc, c.heading, text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, font,
              theme::kText);
    Line(hdc, cell.right - 1, cell.top + 2, cell.right - 1, cell.bottom - 2, theme::kMenuBarLine);
  }
  Line(hdc, l.header.left, l.header.bottom - 1, l.header.right, l.header.bottom - 1,
       theme::kMenuBarLine);
}

void ListViewBehaviour::PaintRow(HDC hdc, const Layout& l, int row, HFONT font, bool focused) {
  const int top = static_cast<int>(l.rows.top + static_cast<std::int64_t>(row) * RowHeight() -
                                   vertical_.Position());
  const int left = static_cast<int>(l.rows.left - horizontal_.Position());
  const bool lit = row == highlighted_;
  const COLORREF highlight = focused ? theme::kHighlight : kInactiveHighlight;
  const COLORREF litText = focused ? theme::kHighlightText : theme::kText;
  // In full-row mode, or in list view, the highlight spans the whole rows width; otherwise only
  // the first column's cell is filled, further down.
  if (lit && (FullRow() || !Report())) {
    FillSolid(hdc, RECT{l.rows.left, top, l.rows.right, top + RowHeight()}, highlight);
  }
  const int columnCount = Report() ? static_cast<int>(columns_.size()) : 1;
  int x = left;
  for (int c = 0; c < columnCount; ++c) {
    const int width = Report() ? columns_[static_cast<size_t>(c)].width : ContentWidth(l);
    const RECT cell{x, top, x + width, top + RowHeight()};
    x += width;
    if (cell.right <= l.rows.left || cell.left >= l.rows.right) continue;
    // Lit text colour goes only to cells that lie on the highlight.
    const bool litCell = lit && (FullRow() || !Report() || c == 0);
    if (lit && c == 0 && !FullRow() && Report()) FillSolid(hdc, cell, highlight);
    const int format = Report() ? columns_[static_cast<size_t>(c)].format : LVCFMT_LEFT;
    UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    RECT text{cell.left + kCellPadding, cell.top, cell.right - kCellPadding / 2, cell.bottom};
    DrawLabel(hdc, CellText(row, c), text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS,
              font, litCell ? litText : theme::kText);
    // CellText may ask the parent for text, which may destroy the window; painting stops if it
    // did.
    if (!ToWindow(hwnd_)) return;
  }
}

void ListViewBehaviour::Paint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd_, &ps);
  const Layout l = ComputeLayout();
  const RECT all{0, 0, w_->Width(), w_->Height()};
  const HFONT font = FontOf(w_);
  const bool focused = WindowSystem::Get().Focus() == w_;
  // Only the inner rect is filled; the border is framed last.
  FillSolid(hdc, l.inner, theme::kMenuBackground);

  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, l.rows.left, l.rows.top, l.rows.right, l.rows.bottom);
  // The rows that touch the view: position 40, rows 17 high and 85 visible give first 2 and end
  // (40 + 85 + 16) / 17 = 8, that is rows 2 to 7, capped at the count.
  const std::int64_t first = vertical_.Position() / RowHeight();
  const std::int64_t end = std::min<std::int64_t>(
      Count(), (vertical_.Position() + (l.rows.bottom - l.rows.top) + RowHeight() - 1) / RowHeight());
  for (std::int64_t row = first; row < end && ToWindow(hwnd_); ++row) {
    PaintRow(hdc, l, static_cast<int>(row), font, focused);
  }
  RestoreDC(hdc, saved);
  // EndPaint still pairs with BeginPaint when the window went away during the rows.
  if (!ToWindow(hwnd_)) {
    EndPaint(hwnd_, &ps);
    return;
  }

  // The header is clipped so columns scrolled sideways stay out of the border and bar area.
  const int savedHeader = SaveDC(hdc);
  IntersectClipRect(hdc, l.header.left, l.header.top, l.header.right, l.header.bottom);
  PaintHeader(hdc, l, font);
  RestoreDC(hdc, savedHeader);

  vertical_.Paint(hdc);
  horizontal_.Paint(hdc);
  // With both bars shown, the square where they meet is filled.
  if (vertical_.Shown() && horizontal_.Shown()) {
    FillSolid(hdc, RECT{vertical_.Rect().left, horizontal_.Rect().top, vertical_.Rect().right,
                        horizontal_.Rect().bottom},
              theme::kMenuBar);
  }
  // A nonzero inner inset means a border, so it is framed.
  if (l.inner.left > 0) FrameSolid(hdc, all, theme::kButtonBorder);
  EndPaint(hwnd_, &ps);
}

// ---- messages -----------------------------------------------------------------------

LRESULT ListViewBehaviour::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  w_ = ToWindow(hwnd);
  hwnd_ = hwnd;
  if (w_ == nullptr) return 0;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
    case WM_SETFONT: {
      // DefWindowProc runs first so the new size or font is in place before Refresh measures.
      const LRESULT result = ::DefWindowProc(hwnd, message, wParam, lParam);
      Refresh();
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Repaint();
      return 0;
    case WM_SETREDRAW:
      redraw_ = wParam != 0;
      if (redraw_) Refresh();
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnPress(point);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(point);
      return 0;
    case WM_LBUTTONUP:
      OnRelease(point);
      return 0;
    // A cancelled or lost capture drops the press, releases the bars and stops the repeat timer.
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      press_ = Press::kNone;
      vertical_.Release();
      horizontal_.Release();
      ::KillTimer(hwnd, kRepeatTimer);
      Repaint();
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) OnRepeat();
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel delta is the signed high word.
      OnWheel(static_cast<short>(HIWORD(wParam)));
      return 0;

    case LVM_GETITEMCOUNT:
      return Count();
    case LVM_SETITEMCOUNT:
      if (!OwnerData()) return FALSE;
      // A negative count becomes 0. A highlight past the new end is cleared.
      ownerCount_ = std::max(static_cast<int>(wParam), 0);
      if (highlighted_ >= ownerCount_) highlighted_ = -1;
      Refresh();
      return TRUE;
    case LVM_INSERTITEM:
      // A null LVITEM fails with -1.
      return lParam ? InsertItem(*reinterpret_cast<const LVITEM*>(lParam)) : -1;
    case LVM_DELETEITEM:
      return DeleteItem(static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS:
      DeleteAll();
      return TRUE;
    case LVM_INSERTCOLUMN:
      return lParam ? InsertColumn(static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam)) : -1;
    case LVM_GETCOLUMNWIDTH:
      // An unsigned column index past the end gives width 0.
      return wParam < columns_.size() ? columns_[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= columns_.size()) return FALSE;
      columns_[wParam].width = std::max(static_cast<int>(lParam), 0);
      Refresh();
      return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(exStyle_);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle_;
      // A mask of 0 changes every bit. The old styles are returned.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
      if (exStyle_ != old) Repaint();
      return static_cast<LRESULT>(old);
    }
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      return item && SetItemText(static_cast<int>(wParam), item->iSubItem, item->pszText) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      return item ? GetItemText(static_cast<int>(wParam), *item) : 0;
    }
    case LVM_GETITEM: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= Count()) return FALSE;
      // Each part the mask asks for is filled on its own; the param is not given for owner data.
      if (item->mask & LVIF_TEXT) GetItemText(item->iItem, *item);
      if (item->mask & LVIF_STATE) item->state = GetState(item->iItem, item->stateMask);
      if ((item->mask & LVIF_PARAM) && !OwnerData()) item->lParam = items_[static_cast<size_t>(item->iItem)].param;
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (item) SetState(static_cast<int>(wParam), item->state, item->stateMask);
      return item ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return static_cast<LRESULT>(GetState(static_cast<int>(wParam), static_cast<UINT>(lParam)));
    case LVM_GETNEXTITEM:
      return NextItem(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
      // At most one row is ever selected.
      return highlighted_ >= 0 ? 1 : 0;
    case LVM_GETSELECTIONMARK:
      return highlighted_;
    case LVM_GETTOPINDEX:
      // The layout is computed first so the bar reflects the current content and size before its
      // position is read.
      ComputeLayout();
      return static_cast<LRESULT>(vertical_.Position() / RowHeight());
    case LVM_GETCOUNTPERPAGE:
      return PerPage();
    case LVM_ENSUREVISIBLE:
      EnsureVisible(static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL:
      // wParam and lParam are the horizontal and vertical distances, in pixels.
      ScrollTo(horizontal_.Position() + static_cast<int>(wParam),
               vertical_.Position() + static_cast<int>(lParam));
      return TRUE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      HitTest(*info);
      // Returns the row hit, or -1.
      return info->iItem;
    }
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count()) return FALSE;
      *rect = ItemRect(static_cast<int>(wParam), rect->left);
      return TRUE;
    }
    default:
      return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterListViewClass() {
  // Each window of the class gets its own behaviour object from this factory.
  RegisterWindowClass(WindowClass{kListViewClass, [] { return std::make_unique<ListViewBehaviour>(); },
                                  theme::kMenuBackground});
}

}  // namespace qm
