// The list view control (class "SysListView32"), in two of its modes:
//
// - Report (LVS_REPORT): rows under a header of columns whose widths are
//   given in pixels; a cell's text is cut with an ellipsis at its column's
//   edge; when the columns are wider than the view, a horizontal scroll bar
//   shows them.
// - List (LVS_LIST): one item a line in a single column as wide as the view,
//   scrolled up and down. (A desktop list view flows items into columns
//   side by side; on this narrow screen each item keeps a whole line.)
//
// Items are kept by the control, or with LVS_OWNERDATA only counted
// (LVM_SETITEMCOUNT): each cell's text is then asked of the parent with
// LVN_GETDISPINFO when the cell is drawn, and only for the cells in view, so
// drawing costs the same for ten rows or a million.
//
// One row at a time is highlighted (selected and focused). A tap on a row
// highlights it and sends NM_CLICK; Up, Down, Page Up, Page Down, Home and
// End move the highlight and scroll it into view; Enter sends NM_RETURN for
// the highlighted row (without one, Enter is the dialog's: its default
// button or OK); Left and Right scroll sideways; every key the list gets is
// first offered to the parent as LVN_KEYDOWN. The rows scroll with the scroll bars
// (arrows, track, dragged thumb), the wheel, and a drag of the rows
// themselves with the stylus (a drag is not a tap).
//
// The report view's header resizes its columns: a divider (a column's right
// edge, 5 pixels either side) dragged gives the column to its left the width
// the stylus makes, and double-tapped fits it to its widest cell in view
// (as LVM_SETCOLUMNWIDTH with LVSCW_AUTOSIZE); the cells follow their
// columns. A heading tapped is LVN_COLUMNCLICK. The header's notifications
// (HDN_*, commctrl.h) come from the list view itself.
// The list view's messages and the texts of its cells.
#include "platform/ui/controls/common_controls.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/controls/list_view_behaviour.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/theme.h"

namespace qm {

using namespace list_view;

namespace {

size_t BoundedLength(LPCWSTR text, size_t bound) {
  size_t n = 0;
  while (n < bound && text[n] != 0) ++n;
  return n;
}

}  // namespace

HFONT ListViewFont(const Window* w) { return w->font ? w->font : GetStockFontForControls(); }

// ---- texts ---------------------------------------------------------------------

std::u16string ListViewBehaviour::CellText(int row, int column) const {
  if (row < 0 || row >= Count()) return {};
  if (!model_.OwnerData()) return model_.Text(row, column);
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

int ListViewBehaviour::GetItemText(int row, LVITEM& item) const {
  if (item.pszText == nullptr || item.cchTextMax <= 0) return 0;
  const std::u16string text = CellText(row, item.iSubItem);
  const int n = std::min(static_cast<int>(text.size()), item.cchTextMax - 1);
  std::copy(text.begin(), text.begin() + n, item.pszText);
  item.pszText[n] = 0;
  return n;
}

// ---- messages -----------------------------------------------------------------------

LRESULT ListViewBehaviour::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  w_ = ToWindow(hwnd);
  hwnd_ = hwnd;
  if (w_ == nullptr) return 0;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE:
      model_.SetOwnerData((w_->style & LVS_OWNERDATA) != 0);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_GETDLGCODE:
      // Enter chooses the highlighted row; without one it is the dialog's.
      return DLGC_WANTARROWS | DLGC_WANTCHARS |
             (wParam == VK_RETURN && model_.Highlighted() >= 0 ? DLGC_WANTALLKEYS : 0);
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
    case WM_SETFONT: {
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
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: {
      const Press was = press_;
      press_ = Press::kNone;
      if (was == Press::kDivider) OnHeaderRelease(point, was);  // the drag ends where it is
      if (!ToWindow(hwnd)) return 0;
      vertical_.Release();
      horizontal_.Release();
      ::KillTimer(hwnd, kRepeatTimer);
      Repaint();
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) OnRepeat();
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(static_cast<short>(HIWORD(wParam)));
      return 0;

    case LVM_GETITEMCOUNT:
      return Count();
    case LVM_SETITEMCOUNT:
      if (!model_.SetOwnerCount(static_cast<int>(wParam))) return FALSE;
      Refresh();
      return TRUE;
    case LVM_INSERTITEM: {
      const int at = lParam ? model_.Insert(*reinterpret_cast<const LVITEM*>(lParam)) : -1;
      if (at >= 0) Refresh();
      return at;
    }
    case LVM_DELETEITEM:
      return Changed(model_.Delete(static_cast<int>(wParam)));
    case LVM_DELETEALLITEMS:
      model_.Clear();
      vertical_.SetPosition(0);
      horizontal_.SetPosition(0);
      Refresh();
      return TRUE;
    case LVM_INSERTCOLUMN: {
      const int at = lParam ? model_.InsertColumn(static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam)) : -1;
      if (at >= 0) Refresh();
      return at;
    }
    case LVM_GETCOLUMNWIDTH:
      return wParam < model_.Columns().size() ? model_.Columns()[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH: {
      const int column = static_cast<int>(wParam);
      int width = static_cast<int>(lParam);
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const HWND self = hwnd_;
        width = FitWidth(column, width == LVSCW_AUTOSIZE_USEHEADER);
        if (!ToWindow(self)) return FALSE;
      }
      return Changed(model_.SetColumnWidth(column, width));
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(exStyle_);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle_;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      exStyle_ = (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
      if (exStyle_ != old) Repaint();
      return static_cast<LRESULT>(old);
    }
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      return Changed(item && model_.SetText(static_cast<int>(wParam), item->iSubItem, item->pszText));
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      return item ? GetItemText(static_cast<int>(wParam), *item) : 0;
    }
    case LVM_GETITEM: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= Count()) return FALSE;
      if (item->mask & LVIF_TEXT) GetItemText(item->iItem, *item);
      if (item->mask & LVIF_STATE) item->state = model_.State(item->iItem, item->stateMask);
      if (item->mask & LVIF_PARAM) item->lParam = model_.Param(item->iItem);
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (item && model_.SetState(static_cast<int>(wParam), item->state, item->stateMask)) Repaint();
      return item ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return static_cast<LRESULT>(model_.State(static_cast<int>(wParam), static_cast<UINT>(lParam)));
    case LVM_GETNEXTITEM:
      return model_.Next(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return model_.Highlighted() >= 0 ? 1 : 0;
    case LVM_GETSELECTIONMARK:
      return model_.Highlighted();
    case LVM_GETTOPINDEX:
      ComputeLayout();
      return static_cast<LRESULT>(vertical_.Position() / RowHeight());
    case LVM_GETCOUNTPERPAGE:
      return PerPage();
    case LVM_ENSUREVISIBLE:
      EnsureVisible(static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL:
      ScrollTo(horizontal_.Position() + static_cast<int>(wParam),
               vertical_.Position() + static_cast<int>(lParam));
      return TRUE;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      HitTest(*info);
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

void RegisterListViewClass() {
  RegisterWindowClass(WindowClass{kListViewClass, [] { return std::make_unique<ListViewBehaviour>(); },
                                  theme::kMenuBackground});
}

}  // namespace qm
