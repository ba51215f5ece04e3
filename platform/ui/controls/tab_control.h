// The tab control (class "SysTabControl32"): a row of labelled tabs, one
// selected. With TCS_BOTTOM the tabs hang below the area they select, as a
// property sheet's do on this screen. A tap on a tab, or Ctrl+Tab and
// Ctrl+Shift+Tab (handed to it by the dialog manager), first asks the
// parent (WM_NOTIFY TCN_SELCHANGING; a TRUE result keeps the current tab)
// and then tells it (TCN_SELCHANGE). TCM_SETCURSEL tells nobody.
#pragma once

#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"

inline constexpr const char16_t* WC_TABCONTROL = qm::kTabControlClass;

inline constexpr DWORD TCS_BOTTOM = 0x0002;

struct TCITEM {
  UINT mask;  // TCIF_TEXT
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
inline constexpr UINT TCIF_TEXT = 0x0001;

inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;  // wParam index, lParam RECT*
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;    // returns the previous tab
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;   // wParam index, lParam TCITEM*

inline constexpr UINT TCN_FIRST = 0u - 550u;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
