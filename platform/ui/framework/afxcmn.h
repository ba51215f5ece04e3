// The framework's wrappers of the common controls: CListCtrl over the list
// view (platform/ui/controls/list_view.h tells how the control behaves).
#pragma once

#include "platform/base/cstring.h"
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/controls/commctrl.h"

class CListCtrl : public CWnd {
 public:
  // Creates the control as a child of `parent` (style: LVS_REPORT or
  // LVS_LIST, LVS_OWNERDATA, WS_BORDER, ...).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);

  // Items
  int GetItemCount() const;
  // Owner data: the number of rows the parent gives texts for.
  BOOL SetItemCount(int nItems);
  // Inserts an item with the text at position nItem (clamped to the
  // count); returns its position, or -1.
  int InsertItem(int nItem, LPCWSTR text);
  int InsertItem(const LVITEM* item);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPWSTR text, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR text);
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const;
  int GetNextItem(int nItem, int nFlags) const;
  int GetSelectionMark() const;
  UINT GetSelectedCount() const;

  // Columns (report mode); widths in pixels.
  int InsertColumn(int nCol, LPCWSTR heading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);

  DWORD GetExtendedStyle() const;
  // Replaces the extended style; returns the old one.
  DWORD SetExtendedStyle(DWORD dwNewStyle);

  // Scrolling and geometry
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info) const;
  BOOL GetItemRect(int nItem, LPRECT rect, UINT nCode) const;

 private:
  // A list view is made from its style, never from a class name.
  using CWnd::Create;
};
