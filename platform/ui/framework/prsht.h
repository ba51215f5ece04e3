// Property sheets: the header a sheet is described by, its pages'
// records, and the sheet's callback.
//
// The sheet calls its header's callback (PSH_USECALLBACK) with
// PSCB_INITIALIZED once its window exists, and with PSCB_GETTITLE and a
// buffer of kSheetTitleLength characters holding the caption, into which
// the callback may write the title the navigation bar shows.
#pragma once

#include "platform/ui/window/winuser.h"

using PFNPROPSHEETCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam);

inline constexpr UINT PSCB_INITIALIZED = 1;
inline constexpr UINT PSCB_PRECREATE = 2;
inline constexpr UINT PSCB_GETVERSION = 3;  // the answer: the sheet's version
inline constexpr UINT PSCB_GETTITLE = 4;    // lParam: the title buffer
inline constexpr UINT PSCB_GETLINKTEXT = 5;

inline constexpr DWORD PSH_DEFAULT = 0x0000;
inline constexpr DWORD PSH_PROPTITLE = 0x0001;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_USECALLBACK = 0x0100;

inline constexpr int kSheetTitleLength = MAX_PATH;
// What PSCB_GETVERSION answers.
inline constexpr int kPropertySheetVersion = 0x0400;

struct PROPSHEETHEADER {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  LPCWSTR pszCaption;
  UINT nPages;
  UINT nStartPage;
  PFNPROPSHEETCALLBACK pfnCallback;
};

struct PROPSHEETPAGE {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  UINT nIDTemplate;
  LPCWSTR pszTitle;
  LPARAM lParam;
};
