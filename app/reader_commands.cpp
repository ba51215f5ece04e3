// The commands that open a dialog or hand the database file to another
// device.
#include <utility>

#include "app/reader_dlg.h"
#include "db/catalogue.h"
#include "dialogs/about_dlg.h"
#include "dialogs/add_bible_dlg.h"
#include "dialogs/index_dlg.h"
#include "dialogs/search_dlg.h"
#include "options/bg_page.h"
#include "options/db_page.h"
#include "options/font_page.h"
#include "options/my_property_sheet.h"
#include "options/send_database.h"
#include "platform/files/file_system.h"
#include "shared/no_database_message.h"

// The options sheet with the Font, Background and Database pages, on
// copies of the view's settings; they come back only with OK.
void CReaderDlg::OnOptions() {
  CFontPage fontPage;
  CBGPage bgPage;
  CDBPage dbPage;
  CMyPropertySheet sheet(u"Caption", nullptr, 0);

  fontPage.m_logFont = m_logFont;
  fontPage.m_nFontColor = m_nFontColor;
  bgPage.m_nBgColor = m_nBgColor;
  bgPage.m_nBgImage = m_nBgImage;
  bgPage.m_bIsImage = m_bIsImage;
  dbPage.m_strDBName = m_strDBName;

  sheet.AddPage(&fontPage);
  sheet.AddPage(&bgPage);
  sheet.AddPage(&dbPage);
  if (sheet.DoModal() != IDOK) return;

  m_nFirstLine = 0;
  m_logFont = fontPage.m_logFont;
  m_nFontColor = fontPage.m_nFontColor;
  m_nBgColor = bgPage.m_nBgColor;
  m_nBgImage = bgPage.m_nBgImage;
  m_bIsImage = bgPage.m_bIsImage;
  Repaint();
  ChooseDatabase(FALSE, dbPage.m_strDBName);
}

// The options sheet with the Database page alone; the chosen database is
// opened anew even when its name is the current one.
void CReaderDlg::OnSelectBible() {
  CDBPage dbPage;
  dbPage.m_strDBName = m_strDBName;
  CMyPropertySheet sheet(u"Caption", nullptr, 0);
  sheet.AddPage(&dbPage);
  if (sheet.DoModal() != IDOK) return;
  m_nFirstLine = 0;
  ChooseDatabase(TRUE, dbPage.m_strDBName);
}

// "Add Bible...": a SWORD module imported into the user's folder; the one
// added and chosen to be read is opened as "Select Bible" opens one.
void CReaderDlg::OnAddBible() {
  CAddBibleDlg dialog;
  if (dialog.DoModal() != IDOK || dialog.m_strAddedName.IsEmpty()) return;
  m_nFirstLine = 0;
  ChooseDatabase(TRUE, dialog.m_strAddedName);
}

BOOL CReaderDlg::ChooseDatabase(BOOL bForce, const CString& name) {
  if (SwitchDatabase(bForce, name)) return TRUE;
  const CString path = DatabasePath(name);
  if (name == m_strDBName && !path.IsEmpty() && GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  MessageBox(DatabaseNotOpenedMessage(name) + u"\n\nThe verses shown stay.", u"Database",
             MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// The Search runs on the database its Range box names; a hit from another
// database makes the very copy searched current, at the verse (opened
// again, its file might no longer be the one searched).
void CReaderDlg::OnSearch() {
  CSearchDlg dialog;
  dialog.SetDBName(m_strDBName);
  if (dialog.DoModal() != IDOK || dialog.m_nSelected < 0) return;
  if (dialog.m_strHitDBName != m_strDBName) {
    if (dialog.m_db.GetExpansion() == CBibleDB::Expansion::kDamaged) {
      SayChosenVerseLost(dialog.m_strHitDBName, TRUE);
      return;
    }
    m_nFirstLine = 0;
    ShowDatabase(dialog.m_strHitDBName, std::move(dialog.m_db));
  } else if (!m_db.HoldsSameVerses(dialog.m_db)) {
    return SayChosenVerseLost(dialog.m_strHitDBName, IsDamaged(dialog.m_db));
  }
  ShowChosenVerse(dialog.m_nSelected);
}

// A row of the Index names a verse of the database it listed: taken only
// while the window shows that very database.
void CReaderDlg::OnBibleIndex() {
  CIndexDlg dialog;
  dialog.SetDBName(m_strDBName);
  if (dialog.DoModal() != IDOK || dialog.m_nSelected < 0) return;
  if (dialog.m_strDBName != m_strDBName || !m_db.HoldsSameVerses(dialog.m_db)) {
    return SayChosenVerseLost(dialog.m_strDBName,
                              dialog.m_strDBName != m_strDBName || IsDamaged(dialog.m_db));
  }
  ShowChosenVerse(dialog.m_nSelected);
}

BOOL CReaderDlg::IsDamaged(const CBibleDB& listed) const {
  return listed.GetExpansion() == CBibleDB::Expansion::kDamaged ||
                 m_db.GetExpansion() == CBibleDB::Expansion::kDamaged
             ? TRUE
             : FALSE;
}

void CReaderDlg::SayChosenVerseLost(const CString& name, BOOL bDamaged) {
  const CString file = name + u".gbd";
  const CString what =
      bDamaged ? u"The verse database " + file + u" was found damaged while its verses were listed"
               : u"The verse database " + file + u" was replaced on disk after this window opened it, and the "
                 u"list showed the new file. To read the new file, choose it again with Select Bible";
  MessageBox(what + u".\n\nThe verse shown stays.", u"Database", MB_OK | MB_ICONEXCLAMATION);
}

// The dialogs read the same database anew; a verse past this window's
// verse count (the file changed since it was opened here) is not taken.
void CReaderDlg::ShowChosenVerse(int nVerse) {
  if (nVerse < 0 || nVerse >= GetVerseCount()) return;
  m_nVerseIndex = nVerse;
  m_nFirstLine = 0;
  Repaint();
}

void CReaderDlg::OnSendEmail() { SendDatabase(TRUE); }
void CReaderDlg::OnSendInfrared() { SendDatabase(FALSE); }

// Hands the open database's file to the e-mail program or to a nearby
// device; the main window's state does not change.
void CReaderDlg::SendDatabase(BOOL bEmail) { SendDatabaseFile(this, DatabasePath(m_strDBName), bEmail); }

void CReaderDlg::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}
