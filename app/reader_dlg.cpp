// The main window's life: construction with the stored settings, the
// database opened at start and switched later, OK that stores the settings.
#include "app/reader_dlg.h"

#include <cstdlib>
#include <utility>

#include "app/no_database_message.h"
#include "db/catalogue.h"
#include "platform/resources/resources.h"

namespace {

// The command bar's button and image sizes.
constexpr int kMenuBarButtonWidth = 23;
constexpr int kMenuBarButtonHeight = 22;
constexpr int kMenuBarImageSize = 16;

// Moves the verse data of `from` into `to`, so that a database is replaced
// only once its successor has opened.
void TakeDatabase(CBibleDB& to, CBibleDB& from) {
  to.Release();
  to.m_pHeader = std::move(from.m_pHeader);
  to.m_pVerses = std::move(from.m_pVerses);
  to.m_pText = std::move(from.m_pText);
}

}  // namespace

BEGIN_MESSAGE_MAP(CReaderDlg, CDialog)
  ON_WM_KEYDOWN()
  ON_WM_PAINT()
  ON_WM_INITMENUPOPUP()
  ON_COMMAND(ID_OPTIONS, OnOptions)
  ON_COMMAND(ID_PREV_VERSE, OnPrevVerse)
  ON_COMMAND(ID_NEXT_VERSE, OnNextVerse)
  ON_COMMAND(ID_SEARCH, OnSearch)
  ON_COMMAND(ID_GOTO_FIRST_DAY, OnGotoFirstDay)
  ON_COMMAND(ID_PREV_VERSE_ANY, OnPrevVerse)
  ON_COMMAND(ID_NEXT_VERSE_ANY, OnNextVerse)
  ON_COMMAND(ID_SEND_EMAIL, OnSendEmail)
  ON_COMMAND(ID_SEND_INFRARED, OnSendInfrared)
  ON_COMMAND(ID_SCROLL_DOWN, OnScrollDown)
  ON_COMMAND(ID_SCROLL_UP, OnScrollUp)
  ON_COMMAND(ID_ABOUT, OnAbout)
  ON_WM_LBUTTONDOWN()
  ON_COMMAND(ID_BIBLE_INDEX, OnBibleIndex)
  ON_COMMAND(ID_GOTO_TODAY, OnGotoToday)
  ON_COMMAND(ID_SELECT_BIBLE, OnSelectBible)
  ON_COMMAND_RANGE(ID_COLOR_RED, ID_COLOR_BLUE, OnFontColor)
  ON_COMMAND_RANGE(ID_SIZE_SMALL, ID_SIZE_LARGE, OnFontSize)
  ON_COMMAND_RANGE(ID_ORDER_RANDOM, ID_ORDER_SEQUENTIAL, OnOrder)
  ON_UPDATE_COMMAND_UI_RANGE(ID_ORDER_RANDOM, ID_ORDER_SEQUENTIAL, OnUpdateOrder)
END_MESSAGE_MAP()

CReaderDlg::CReaderDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_dateSource(GetLocalDate),
      m_randomSource([] { return std::rand(); }) {
  m_hIcon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
  LoadSettings();
}

CReaderDlg::~CReaderDlg() = default;

void CReaderDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CReaderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CenterWindow();
  if (CCeCommandBar* bar = GetCommandBar()) {
    bar->InsertMenuBar(IDR_MAINMENU);
    bar->SetSizes(CSize(kMenuBarButtonWidth, kMenuBarButtonHeight),
                  CSize(kMenuBarImageSize, kMenuBarImageSize));
  }
  OpenDatabaseAtStart();
  return TRUE;
}

void CReaderDlg::OpenDatabaseAtStart() {
  // A stored name that could reach outside the install folder is refused
  // like a missing database.
  const CString path = DatabasePath(m_strDBName);
  if (path.IsEmpty() || !m_db.Open(path)) {
    CString name = m_strDBName;
    FindFirstDatabase(name);
    if (!SwitchDatabase(TRUE, name)) {
      // A damaged first file must not hide the sound databases after it.
      for (const CString& other : ListDatabases())
        if (other != name && SwitchDatabase(TRUE, other)) break;
    }
  }
  // Every database of the folder was tried: the view names them.
  if (!m_db.IsOpen()) m_strNoDatabase = NoDatabaseMessage(GetInstallDir(), ListDatabases());
  // A stored index outside the database starts at the first verse.
  if (m_nVerseIndex < 0 || m_nVerseIndex >= GetVerseCount()) m_nVerseIndex = 0;
}

void CReaderDlg::OnOK() {
  SaveSettings();
  CDialog::OnOK();
}

BOOL CReaderDlg::FindFirstDatabase(CString& name) { return FindFirstDatabaseName(name); }

BOOL CReaderDlg::SwitchDatabase(BOOL bForce, LPCTSTR name) {
  const CString newName(name);
  if (!bForce && newName == m_strDBName) return TRUE;
  const CString path = DatabasePath(newName);
  if (path.IsEmpty()) return FALSE;
  CBibleDB opened;
  if (!opened.Open(path)) return FALSE;
  TakeDatabase(m_db, opened);
  m_strDBName = newName;
  if (m_nVerseIndex < 0 || GetVerseCount() <= m_nVerseIndex) m_nVerseIndex = 0;
  Repaint();
  return TRUE;
}

void CReaderDlg::Repaint() {
  if (GetSafeHwnd() != nullptr) InvalidateRect(nullptr, FALSE);
}
