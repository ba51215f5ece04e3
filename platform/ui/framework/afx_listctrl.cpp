// CListCtrl: each member sends the list view message of the same name.
#include <vector>

#include "platform/ui/framework/afxcmn.h"
#include "platform/ui/window/resource_types.h"

namespace {

// Passes a struct's address as the message's LPARAM.
LPARAM Param(const void* record) { return reinterpret_cast<LPARAM>(record); }

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  // The list view is created with no window text, and WS_CHILD is always added.
  return CWnd::Create(qm::kListViewClass, nullptr, style | WS_CHILD, rect, parent, nID);
}

int CListCtrl::GetItemCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

BOOL CListCtrl::SetItemCount(int nItems) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems), 0));
}

int CListCtrl::InsertItem(int nItem, LPCWSTR text) {
  // Only the text field is set; the control returns the new item's index, or -1 if it refuses.
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(const LVITEM* item) {
  // The caller's LVITEM is passed as is, and its iItem picks the position.
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTITEM, 0, Param(item)));
}

BOOL CListCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
}

BOOL CListCtrl::DeleteAllItems() {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The buffer starts with room for kListViewTextMax characters plus the terminator.
  std::vector<WCHAR> buffer(kListViewTextMax + 1);
  for (;;) {
    const int n = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
    // A text that filled the buffer may be longer: ask again with more room.
    if (n < static_cast<int>(buffer.size()) - 1) return CString(buffer.data(), n);
    // With 8 slots, a return of 7 fills every slot but the terminator's, so the call is repeated
    // with 16 slots; a return of 5 ends the loop.
    buffer.resize(buffer.size() * 2);
  }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR text, int nLen) const {
  LVITEM item{};
  // The item index travels in wParam, so only the subitem and the buffer are filled in; the return
  // is the number of characters copied.
  item.iSubItem = nSubItem;
  item.pszText = text;
  item.cchTextMax = nLen;
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Param(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR text) {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Param(&item)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  // Only the bits in nMask change; the other state bits keep their values.
  item.state = nState;
  item.stateMask = nMask;
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Param(&item)));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  // The mask goes in lParam and limits which state bits come back.
  return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  // The flags go in lParam; an nItem of -1 starts the search before the first item.
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
}

int CListCtrl::GetSelectionMark() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
}

UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR heading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.fmt = nFormat;
  column.pszText = const_cast<LPWSTR>(heading);
  // A width or subitem of -1 leaves that field out of the mask, so the control uses its own
  // default.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Param(&column)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), cx));
}

DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  // Returns the previous extended style; with a zero mask in wParam, every extended bit is
  // replaced.
  return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}

int CListCtrl::GetTopIndex() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0));
}

int CListCtrl::GetCountPerPage() const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  // When bPartialOK is nonzero, a partly visible item is not scrolled.
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

BOOL CListCtrl::Scroll(CSize size) {
  // The horizontal amount goes in wParam and the vertical amount in lParam.
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, Param(info)));
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_SUBITEMHITTEST, 0, Param(info)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT rect, UINT nCode) const {
  // A null rect fails without sending any message.
  if (rect == nullptr) return FALSE;
  // LVM_GETITEMRECT reads which part of the item to measure from rect->left before it fills in the
  // rect.
  rect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Param(rect)));
}
