// CDBPage: the options sheet's third page, and the only one of "Select
// Bible". It lists the databases of the install folder and the user's own
// folder (the user's where a name is in both); the user chooses
// one (m_strDBName, read back after OK), deletes one's file (to the
// desktop's Trash), or sends one by e-mail or infrared. Deleting and
// sending act at once, whatever the sheet's end.
#pragma once

#include <string>

#include "platform/afx.h"
#include "res/resource.h"

class CDBPage : public CPropertyPage {
 public:
  enum { IDD = IDD_DB_PAGE };

  CDBPage();
  ~CDBPage() override;

  CListBox m_listDatabases;
  // The name handed in by the caller, replaced by each entry the user
  // selects, read back after OK.
  CString m_strDBName;

 protected:
  // Binds the list; when the page is left or the sheet confirmed, refuses
  // a chosen name longer than the program can hold, with a message.
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnEmail();
  afx_msg void OnInfrared();
  afx_msg void OnDelete();
  afx_msg void OnSelchangeList();
  DECLARE_MESSAGE_MAP()

 private:
  void Send(BOOL bEmail);
  // Moves the file to the Trash, or removes it for good when the user
  // agrees where there is none; says why when it stays. TRUE when gone.
  BOOL DeleteDatabaseFile(const CString& name, const std::string& file);
  // A message box over the sheet, captioned "Database".
  int Say(const CString& text, UINT type);

  CString m_strHandedIn;  // the name the caller handed in
};
