// CSearchDlg: the Search. The user types a phrase, chooses whether letter
// case matters and presses "Search" (or Enter in the phrase box); every verse
// whose words hold the phrase becomes a row of the result list, in database
// order. The Range box names the database searched: the main window's at
// first, any other of the install folder when chosen there. A tap on a row,
// or Enter on the row highlighted (Down from the phrase box reaches the
// rows), chooses that verse of that database; Escape cancels. The "Match
// Case" box is kept in the registry by OK and by a chosen hit; where it
// cannot be kept a message says so, and the dialog still ends. While the
// phrase box has the focus the input panel is up and the result list
// shrinks to stay above it.
#pragma once

#include <optional>
#include <vector>

#include "db/bible_db.h"
#include "db/verse_search.h"
#include "platform/afx.h"
#include "res/resource.h"

// The phrase box's edit field: Down from it goes on into the result rows
// (the phrase box's own list is never filled).
class CPhraseEdit : public CEdit {
 public:
  CListCtrl* m_pResults = nullptr;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

class CSearchDlg : public CDialog {
 public:
  enum { IDD = IDD_SEARCH };

  explicit CSearchDlg(CWnd* pParent = nullptr);
  ~CSearchDlg() override;

  // The database to search: its name, without folder and extension.
  void SetDBName(CString name) { m_strDBName = name; }

  CComboBox m_comboRange;      // control 1026, read-only
  CListCtrl m_listResults;     // control 1020
  CBibleDB m_db;
  std::vector<int> m_arrHits;  // the verse behind each row of the result list
  int m_nSelected = -1;        // the verse chosen; -1 until a hit is chosen
  BOOL m_bMatchCase;           // the "Match Case" box, as stored
  CString m_strDBName;
  // The database of the verse chosen: the one the Range box named when the
  // hit was tapped.
  CString m_strHitDBName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnSearch();
  afx_msg void OnSelchangeRange();
  afx_msg void OnClickResult(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSetfocusPhrase();
  afx_msg void OnKillfocusPhrase();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnGetDefID(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillRangeBox();
  // Opens `name` as the database searched; the rows of the last search go.
  // FALSE, with a message and the database searched as it was, when it
  // cannot be opened.
  BOOL SearchDatabase(const CString& name);
  // Selects the Range box's entry of the database searched.
  void ShowSearchedInRange();
  // Gives the result list the height of its template, or less where the
  // dialog has become shorter (the input panel is up).
  void FitResultList(int clientHeight);
  BOOL PhraseBoxHasFocus() const;

  CPhraseEdit m_editPhrase;            // the edit field of the phrase box
  std::vector<CString> m_rangeNames;   // the Range box's databases, as their files are named
  CString m_strSearched;               // the database m_db holds
  CRect m_rectResults;                 // the result list as the template places it
  std::optional<VerseSearch> m_search;  // made at the first search, kept for the next
};
