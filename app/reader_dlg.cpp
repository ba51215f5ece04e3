// The main window's life: construction with the stored settings, the
// database opened at start and switched later, OK that stores the settings.
#include "app/reader_dlg.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "db/catalogue.h"
#include "platform/resources/resources.h"
#include "shared/no_database_message.h"
#include "shared/settings_messages.h"

namespace {

// The command bar's button and image sizes.
constexpr int kMenuBarButtonWidth = 23;
constexpr int kMenuBarButtonHeight = 22;
constexpr int kMenuBarImageSize = 16;

// Posted at start, so that what is said about the settings file comes over
// the window it concerns.
constexpr UINT WM_SAY_SETTINGS_NOT_UNDERSTOOD = WM_APP + 1;

// Random order draws from a generator of the window's own, seeded once from
// the clock, so that no two starts draw the same verses.
CReaderDlg::RandomSource ClockSeededRandom() {
  const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  std::minstd_rand engine(static_cast<std::uint_fast32_t>(ticks ^ (ticks >> 32)));
  return [engine]() mutable { return static_cast<int>(engine()); };
}

// While a large database is still being expanded beside the window, the
// window looks this often whether the rest proved damaged.
constexpr UINT_PTR kExpansionTimer = 1;
constexpr UINT kExpansionCheckMs = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CReaderDlg, CDialog)
  ON_WM_KEYDOWN()
  ON_WM_PAINT()
  ON_WM_INITMENUPOPUP()
  ON_WM_TIMER()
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
  ON_COMMAND(ID_NOTIFY_AT_LOGIN, OnNotifyAtLogin)
  ON_UPDATE_COMMAND_UI(ID_NOTIFY_AT_LOGIN, OnUpdateNotifyAtLogin)
  ON_COMMAND(ID_SELECT_BIBLE, OnSelectBible)
  ON_COMMAND(ID_ADD_BIBLE, OnAddBible)
  ON_COMMAND_RANGE(ID_COLOR_RED, ID_COLOR_BLUE, OnFontColor)
  ON_COMMAND_RANGE(ID_SIZE_SMALL, ID_SIZE_LARGE, OnFontSize)
  ON_COMMAND_RANGE(ID_ORDER_RANDOM, ID_ORDER_SEQUENTIAL, OnOrder)
  ON_UPDATE_COMMAND_UI_RANGE(ID_ORDER_RANDOM, ID_ORDER_SEQUENTIAL, OnUpdateOrder)
  ON_MESSAGE(WM_SAY_SETTINGS_NOT_UNDERSTOOD, OnSaySettingsNotUnderstood)
END_MESSAGE_MAP()

CReaderDlg::CReaderDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_dateSource(GetLocalDate),
      m_randomSource(ClockSeededRandom()) {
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
  if (m_bTodayAtStart && m_db.IsOpen()) GotoToday();
  PostMessage(WM_SAY_SETTINGS_NOT_UNDERSTOOD);
  return TRUE;
}

LRESULT CReaderDlg::OnSaySettingsNotUnderstood(WPARAM, LPARAM) {
  SaySettingsNotUnderstood(this);
  return 0;
}

void CReaderDlg::OpenDatabaseAtStart() {
  // A stored name that could reach outside its folder is refused
  // like a missing database.
  const CString path = DatabasePath(m_strDBName);
  if (path.IsEmpty() || !m_db.Open(path)) {
    OpenFallbackDatabase(CString());
  } else {
    WatchExpansion();
  }
  // A stored index outside the database starts at the first verse.
  if (m_nVerseIndex < 0 || m_nVerseIndex >= GetVerseCount()) m_nVerseIndex = 0;
}

// The first database of the folder that opens, other than `refused`.
void CReaderDlg::OpenFallbackDatabase(const CString& refused) {
  CString name = m_strDBName;
  FindFirstDatabase(name);
  if (name == refused || !SwitchDatabase(TRUE, name)) {
    // A damaged first file must not hide the sound databases after it.
    for (const CString& other : ListDatabases())
      if (other != name && other != refused && SwitchDatabase(TRUE, other)) break;
  }
  // Every database of the folder was tried: the view names them.
  if (!m_db.IsOpen()) m_strNoDatabase = NoDatabaseMessage(GetDatabaseFolders(), ListCatalogue());
}

// A large database is shown before it is whole; should its rest prove
// damaged, it is refused then as it would have been at its open.
void CReaderDlg::WatchExpansion() {
  if (GetSafeHwnd() == nullptr) return;
  // Also when the damage is known already: the thread may have found it
  // before this looks.
  if (m_db.GetExpansion() != CBibleDB::Expansion::kWhole) {
    SetTimer(kExpansionTimer, kExpansionCheckMs);
  } else {
    KillTimer(kExpansionTimer);
  }
}

void CReaderDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kExpansionTimer) return CDialog::OnTimer(nIDEvent);
  const CBibleDB::Expansion expansion = m_db.GetExpansion();
  if (expansion == CBibleDB::Expansion::kGrowing) return;
  KillTimer(kExpansionTimer);
  std::optional<ShownBefore> before = std::exchange(m_shownBefore, std::nullopt);
  if (expansion != CBibleDB::Expansion::kDamaged) return;
  const CString refused = m_strDBName;
  m_db.Release();
  if (before && before->db.GetExpansion() != CBibleDB::Expansion::kDamaged) {
    // Chosen by the user: said as for one refused at its open, and the
    // verse shown before comes back.
    m_db = std::move(before->db);
    m_strDBName = before->name;
    m_nVerseIndex = before->verse;
    m_nFirstLine = before->firstLine;
    WatchExpansion();
    Repaint();
    MessageBox(DatabaseNotOpenedMessage(refused) + u"\n\nThe verses shown before it are back.",
               u"Database", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::fprintf(stderr, "quillmere: the verse database %s is damaged; another is shown\n",
               DatabasePath(refused).ToUtf8().c_str());
  OpenFallbackDatabase(refused);
  if (m_nVerseIndex < 0 || m_nVerseIndex >= GetVerseCount()) m_nVerseIndex = 0;
  m_nFirstLine = 0;
  Repaint();
}

// A store that failed is said in the window, then on stderr; the window
// still closes, as the user asked.
void CReaderDlg::OnOK() {
  if (!SaveSettings()) SaySettingsNotStored(this);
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
  ShowDatabase(newName, std::move(opened));
  return TRUE;
}

void CReaderDlg::ShowDatabase(const CString& name, CBibleDB&& opened) {
  if (opened.GetExpansion() != CBibleDB::Expansion::kWhole && m_db.IsOpen()) {
    m_shownBefore = ShownBefore{std::move(m_db), m_strDBName, m_nVerseIndex, m_nFirstLine};
  } else {
    m_shownBefore.reset();
  }
  m_db = std::move(opened);  // replaced only once its successor has opened
  m_strDBName = name;
  if (m_nVerseIndex < 0 || GetVerseCount() <= m_nVerseIndex) m_nVerseIndex = 0;
  WatchExpansion();
  Repaint();
}

void CReaderDlg::Repaint() {
  if (GetSafeHwnd() != nullptr) InvalidateRect(nullptr, FALSE);
}
