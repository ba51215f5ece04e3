// Property sheets: CPropertySheet, a modal full-screen window with its
// pages' tabs along the bottom of the work area (just above the menu bar),
// and CPropertyPage, one page of it built from a dialog template.
//
//   CFontPage font;                       // pages first, then the sheet
//   CMyPropertySheet sheet(u"Caption");
//   sheet.AddPage(&font);
//   if (sheet.DoModal() == IDOK) ...      // the pages' members hold the values
//
// A page's window is made when it is first shown and kept while the sheet
// lives; its tab shows the template's caption. A tap on a tab or Ctrl+Tab
// (Ctrl+Shift+Tab back) changes the page, once the page shown lets go
// (OnKillActive). The sheet's title comes from its header's callback
// (PSCB_GETTITLE), else its caption. IDOK (Enter, the navigation bar's
// "ok") ends it when the page shown lets go; IDCANCEL (Escape, a close)
// ends it at once. The sheet makes no command bar: one that wants a menu
// bar creates its own in OnInitDialog.
#pragma once

#include <vector>

#include "platform/ui/framework/afxwin.h"
#include "platform/ui/framework/prsht.h"

class CPropertySheet;

// The child id of a sheet's tab control.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

class CPropertyPage : public CDialog {
 public:
  // nIDCaption: a string resource for the tab instead of the template's
  // caption; 0 for none.
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  PROPSHEETPAGE m_psp{};

  // The page is about to be shown; FALSE keeps it hidden. Loads the
  // controls again (UpdateData(FALSE)) each time but the first.
  virtual BOOL OnSetActive();
  // The page is about to be left (another tab, or OK): stores the controls
  // (UpdateData(TRUE)); FALSE keeps the page shown.
  virtual BOOL OnKillActive();
  // The sheet ended with OK or Cancel. Nothing by default.
  void OnOK() override;
  void OnCancel() override;
  // UpdateData(FALSE); a page has no command bar of its own.
  BOOL OnInitDialog() override;

  // The tab's label.
  CString GetCaption() const;

 private:
  friend class CPropertySheet;
  UINT captionId_ = 0;
  bool shownBefore_ = false;
};

class CPropertySheet : public CWnd {
 public:
  CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  // The sheet's description: caption, first page, flags and the callback.
  PROPSHEETHEADER m_psh{};

  // Pages are not owned; they must outlive the sheet's window.
  void AddPage(CPropertyPage* pPage);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int nPage) const;
  // The page shown, or null before DoModal and after it.
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return active_; }
  // Shows another page (the page shown must let go first).
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  // The tab control (class WC_TABCONTROL), while the sheet's window exists.
  CWnd* GetTabControl() const { return FromHandle(tabs_); }

  // Creates the sheet full-screen in the work area with the first page,
  // runs a nested modal loop until EndDialog (or ContinueModal says no),
  // destroys the window and returns the result: IDOK, IDCANCEL, or -1
  // when there are no pages.
  virtual INT_PTR DoModal();
  // Called once the sheet's window, its tabs and first page exist.
  virtual BOOL OnInitDialog();
  void EndDialog(int nEndID);

  // The framework's own property-sheet callback: answers PSCB_GETVERSION
  // with kPropertySheetVersion and leaves everything else (0).
  static int DefaultCallback(HWND hwnd, UINT message, LPARAM lParam);

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSheetOK();
  afx_msg void OnSheetCancel();
  DECLARE_MESSAGE_MAP()

 private:
  void Construct(CWnd* pParentWnd, UINT iSelectPage);
  bool ShowPage(int index);
  int Callback(UINT message, LPARAM lParam);

  CString caption_;
  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
  HWND tabs_ = nullptr;
};
