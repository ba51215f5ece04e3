// CIndexDlg: the Bible Index, every verse of the current database in a
// two-column list ("Location" and "Verse") under the painted title "Bible
// Index". A tap on a row, or Enter on the highlighted row, chooses that
// verse; Escape cancels (the dialog's keys).
#pragma once

#include "db/bible_db.h"
#include "platform/afx.h"
#include "res/resource.h"

class CIndexDlg : public CDialog {
 public:
  enum { IDD = IDD_BIBLE_INDEX };

  explicit CIndexDlg(CWnd* pParent = nullptr);
  ~CIndexDlg() override;

  // The database to list: its name, without folder and extension.
  void SetDBName(CString name) { m_strDBName = name; }

  CListCtrl m_listVerses;  // control 1010, owner data
  CBibleDB m_db;
  CString m_strDBName;
  int m_nSelected = -1;    // the verse chosen; -1 until a row is chosen

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
