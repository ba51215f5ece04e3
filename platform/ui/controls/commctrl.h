// The common controls' constants and records: the list view (class
// "SysListView32"), its styles, messages, notifications and the records they
// carry. Text is always wide, so the plain names are the wide messages.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/window/winuser.h"

// ---- List view styles --------------------------------------------------------

inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;  // rows under a header of columns
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;    // one item a line, one column
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_OWNERDATA = 0x1000;  // the parent gives each cell's text
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// ---- Messages -----------------------------------------------------------------

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;  // or a width LVSCW_*
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;  // wParam mask, lParam style
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 75;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 76;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 95;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 116;

// ---- Items and columns ---------------------------------------------------------

// LVM_SETCOLUMNWIDTH: fit the column to its widest shown cell, or to that
// and its heading.
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// LVITEM.mask
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
// LVITEM.state
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
// LVM_GETNEXTITEM flags
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
// LVM_GETITEMRECT codes (in LVITEM-less form: rect->left on input)
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_LABEL = 2;

// How many characters the control offers for a cell's text in
// LVN_GETDISPINFO, the terminating zero included.
inline constexpr int kListViewTextMax = 260;

struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LPLVITEM = LVITEM*;

// LVCOLUMN.mask and .fmt
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;

struct LVCOLUMN {
  UINT mask;
  int fmt;
  int cx;  // width in pixels
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
};
using LPLVCOLUMN = LVCOLUMN*;

// LVHITTESTINFO.flags
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ABOVE = 0x0008;
inline constexpr UINT LVHT_BELOW = 0x0010;
inline constexpr UINT LVHT_TORIGHT = 0x0020;
inline constexpr UINT LVHT_TOLEFT = 0x0040;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMLABEL;

struct LVHITTESTINFO {
  POINT pt;  // client coordinates of the list view
  UINT flags;
  int iItem;
  int iSubItem;
};

// ---- Notifications (WM_NOTIFY to the parent) -------------------------------------

inline constexpr UINT LVN_FIRST = 0u - 100u;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;  // NMLISTVIEW: iSubItem the column
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
inline constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 77;

// NM_CLICK: a tap on the list. NM_RETURN: Enter while the list has the
// focus. Both carry an NMITEMACTIVATE naming the row and column (a tap) or
// the highlighted row and column 0 (Enter); iItem and iSubItem are -1 where
// there is no row, so that a parent can serve both with one handler.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// LVN_GETDISPINFO: fill item.pszText (item.cchTextMax characters with the
// terminator) for row item.iItem, column item.iSubItem, when item.mask has
// LVIF_TEXT.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

// LVN_KEYDOWN: a key pressed while the list has the focus, before the list
// acts on it.
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

// ---- The report view's header ----------------------------------------------------
//
// The columns' headings, drawn along the top of a report view. The user
// drags a divider (a column's right edge) to resize the column to its left
// and double-taps it to fit the column to its widest shown cell; a tap on a
// heading is LVN_COLUMNCLICK. The header is part of the list view: its
// notifications come from the list view (hwndFrom and idFrom are the list
// view's), as an NMHEADER naming the column in iItem:
//   HDN_BEGINTRACK     a divider is pressed; TRUE keeps the width as it is
//   HDN_ITEMCHANGING   a width is about to change (pitem->cxy); TRUE refuses
//   HDN_ITEMCHANGED    a width changed (pitem->cxy)
//   HDN_ENDTRACK       the divider is let go (pitem->cxy the width now)
//   HDN_DIVIDERDBLCLICK  a divider is double-tapped, before the column is fitted
// A width set by the program (LVM_SETCOLUMNWIDTH) is not told.

inline constexpr UINT HDN_FIRST = 0u - 300u;
inline constexpr UINT HDN_ITEMCHANGING = HDN_FIRST - 20;
inline constexpr UINT HDN_ITEMCHANGED = HDN_FIRST - 21;
inline constexpr UINT HDN_DIVIDERDBLCLICK = HDN_FIRST - 25;
inline constexpr UINT HDN_BEGINTRACK = HDN_FIRST - 26;
inline constexpr UINT HDN_ENDTRACK = HDN_FIRST - 27;

// HDITEM.mask
inline constexpr UINT HDI_WIDTH = 0x0001;

struct HDITEM {
  UINT mask;
  int cxy;  // the width, pixels
  LPWSTR pszText;
  void* hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
};
using LPHDITEM = HDITEM*;

struct NMHEADER {
  NMHDR hdr;
  int iItem;    // the column
  int iButton;  // 0: the stylus (the left button)
  HDITEM* pitem;
};
using LPNMHEADER = NMHEADER*;
