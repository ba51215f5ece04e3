/*
 * Keeps the columns, the items and one highlighted row index, shifting that index as rows are
 * inserted or deleted so it stays on the same row, or becomes -1 when that row goes. With owner
 * data the item methods refuse (false, -1 or empty) and only the count is kept.
 */
#include "platform/ui/controls/list_view_model.h"

#include <algorithm>

namespace qm {

bool ListViewModel::SetOwnerCount(int count) {
  if (!ownerData_) return false;
  // A negative count becomes 0, and a highlight at or past the new count is dropped.
  ownerCount_ = std::max(count, 0);
  if (highlighted_ >= ownerCount_) highlighted_ = -1;
  return true;
}

int ListViewModel::Insert(const LVITEM& item) {
  if (ownerData_) return -1;
  const int at = std::clamp(item.iItem, 0, Count());
  Item added;
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr) added.text = item.pszText;
  if (item.mask & LVIF_PARAM) added.param = item.lParam;
  items_.insert(items_.begin() + at, std::move(added));
  // The highlight moves down with the rows: inserting at 2 with row 2 highlighted makes it 3.
  if (highlighted_ >= at) ++highlighted_;
  // Highlighted only when a highlight bit is in both the mask and the state.
  if ((item.mask & LVIF_STATE) && (item.stateMask & item.state & (LVIS_SELECTED | LVIS_FOCUSED))) {
    highlighted_ = at;
  }
  return at;
}

bool ListViewModel::Delete(int row) {
  if (ownerData_ || row < 0 || row >= Count()) return false;
  items_.erase(items_.begin() + row);
  // Deleting the highlighted row clears the highlight; a highlight after it moves up one.
  if (highlighted_ == row) highlighted_ = -1;
  if (highlighted_ > row) --highlighted_;
  return true;
}

void ListViewModel::Clear() {
  items_.clear();
  ownerCount_ = 0;
  highlighted_ = -1;
}

int ListViewModel::InsertColumn(int at, const LVCOLUMN& column) {
  at = std::clamp(at, 0, static_cast<int>(columns_.size()));
  Column added{(column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT,
               (column.mask & LVCF_WIDTH) ? std::max(column.cx, 0) : 0,
               (column.mask & LVCF_TEXT) && column.pszText ? column.pszText : u""};
  columns_.insert(columns_.begin() + at, std::move(added));
  // The items' texts move with their columns.
  for (Item& item : items_) {
    // At 0 the old first column's text becomes more[0], so each item's texts stay under their
    // headings.
    if (at == 0) {
      item.more.insert(item.more.begin(), std::move(item.text));
      item.text.clear();
    } else if (static_cast<size_t>(at) - 1 < item.more.size()) {
      item.more.insert(item.more.begin() + (at - 1), u"");
    }
  }
  return at;
}

bool ListViewModel::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
  columns_[static_cast<size_t>(column)].width = std::max(width, 0);
  return true;
}

int ListViewModel::ColumnsWidth() const {
  int width = 0;
  for (const Column& c : columns_) width += c.width;
  return width;
}

std::u16string ListViewModel::Text(int row, int column) const {
  if (ownerData_ || row < 0 || row >= Count() || column < 0) return {};
  const Item& item = items_[static_cast<size_t>(row)];
  if (column == 0) return item.text;
  const size_t more = static_cast<size_t>(column) - 1;
  return more < item.more.size() ? item.more[more] : std::u16string();
}

bool ListViewModel::SetText(int row, int column, LPCWSTR text) {
  if (ownerData_ || row < 0 || row >= Count() || column < 0) return false;
  Item& item = items_[static_cast<size_t>(row)];
  std::u16string* slot = &item.text;
  if (column > 0) {
    const size_t more = static_cast<size_t>(column) - 1;
    // Grows the list with empty texts up to the column being set.
    if (item.more.size() <= more) item.more.resize(more + 1);
    slot = &item.more[more];
  }
  *slot = text ? text : u"";
  return true;
}

LPARAM ListViewModel::Param(int row) const {
  return ownerData_ || row < 0 || row >= Count() ? 0 : items_[static_cast<size_t>(row)].param;
}

bool ListViewModel::SetHighlighted(int row) {
  // -1 is accepted and clears; the same row returns false so callers can skip a repaint.
  if (row < -1 || row >= Count() || row == highlighted_) return false;
  highlighted_ = row;
  return true;
}

bool ListViewModel::SetState(int row, UINT state, UINT mask) {
  constexpr UINT kHighlight = LVIS_SELECTED | LVIS_FOCUSED;
  if (!(mask & kHighlight)) return false;
  const bool on = (state & mask & kHighlight) != 0;
  // Row -1 can only clear the highlight, never set it on every row.
  if (row < 0) return on ? false : SetHighlighted(-1);
  if (on) return SetHighlighted(row);
  return row == highlighted_ ? SetHighlighted(-1) : false;
}

UINT ListViewModel::State(int row, UINT mask) const {
  return row >= 0 && row == highlighted_ ? mask & (LVIS_SELECTED | LVIS_FOCUSED) : 0;
}

int ListViewModel::Next(int start, UINT flags) const {
  // Start -1 finds a highlight on any row, row 0 included.
  if (flags & (LVNI_SELECTED | LVNI_FOCUSED)) return highlighted_ > start ? highlighted_ : -1;
  return start + 1 < Count() ? start + 1 : -1;
}

}  // namespace qm
