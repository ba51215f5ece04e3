// CMyPropertySheet: the options sheet. It answers the request for its
// title with "Option", puts a menu bar of its own with "Cancel" and "OK"
// in place of the navigation bar's "ok", and ends its modal loop itself
// when one of the two is chosen. It knows nothing of its pages: the caller
// adds them, runs the sheet and reads their members after IDOK.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "res/resource.h"

class CMyPropertySheet : public CPropertySheet {
 public:
  CMyPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  CMyPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CMyPropertySheet() override;

  BOOL ContinueModal() override;
  BOOL OnInitDialog() override;

  // The property-sheet callback: the title "Option" for PSCB_GETTITLE;
  // every message then goes on to the callback it replaced.
  static int SheetCallback(HWND hwnd, UINT message, LPARAM lParam);
  // The callback the base class had put into the header (one for the
  // program: only one sheet exists at a time).
  static PFNPROPSHEETCALLBACK s_pfnPrevCallback;

 protected:
  afx_msg void OnMenuOK();
  afx_msg void OnMenuCancel();
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CCeCommandBar> m_pMenuBar;
  BOOL m_bDone = FALSE;

 private:
  void ChainCallback();
};
