// The commands that open a dialog or hand the database file to another
// device.
#include "app/reader_dlg.h"
#include "dialogs/about_dlg.h"
#include "dialogs/index_dlg.h"

// The options sheet with its Font, Background and Database pages is not
// built yet; until it is, "Options..." leaves the view as it is.
void CReaderDlg::OnOptions() {}

// The options sheet's Database page is not built yet; until it is,
// "Select Bible" leaves the database as it is.
void CReaderDlg::OnSelectBible() {}

// The Search dialog is not built yet; until it is, "Search..." shows nothing.
void CReaderDlg::OnSearch() {}

// The index lists the same database; an index past this window's verse
// count (the file changed since it was opened here) is not taken.
void CReaderDlg::OnBibleIndex() {
  CIndexDlg index;
  index.SetDBName(m_strDBName);
  if (index.DoModal() == IDOK && index.m_nSelected >= 0 && index.m_nSelected < GetVerseCount()) {
    m_nVerseIndex = index.m_nSelected;
    m_nFirstLine = 0;
  }
}

void CReaderDlg::OnSendEmail() { SendDatabase(TRUE); }
void CReaderDlg::OnSendInfrared() { SendDatabase(FALSE); }

// The sending service of the platform is not built yet; until it is, the
// database stays where it is and nothing is reported.
void CReaderDlg::SendDatabase(BOOL /*bEmail*/) {}

void CReaderDlg::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}
