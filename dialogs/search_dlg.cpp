#include "dialogs/search_dlg.h"

#include <algorithm>
#include <utility>

#include "db/catalogue.h"
#include "settings/reader_settings.h"
#include "shared/no_database_message.h"
#include "shared/settings_messages.h"

namespace {

// The one row of a search without hits; no verse stands behind it.
constexpr const char16_t* kNotFound = u"NOT FOUND!";

// Copies as much of `text` as the buffer holds, the terminator included.
void CopyCell(const CString& text, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  const int n = std::min(text.GetLength(), size - 1);
  std::copy(text.GetString(), text.GetString() + n, buffer);
  buffer[n] = 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPhraseEdit, CEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CPhraseEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool alt = GetKeyState(VK_MENU) < 0;  // Alt+Down opens the box's list
  if (nChar == VK_DOWN && !alt && m_pResults && m_pResults->GetItemCount() > 0) {
    m_pResults->SetFocus();
    m_pResults->SendMessage(WM_KEYDOWN, VK_DOWN);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

BEGIN_MESSAGE_MAP(CSearchDlg, CDialog)
  ON_BN_CLICKED(IDC_SEARCH, OnSearch)
  ON_CBN_SELCHANGE(IDC_RANGE, OnSelchangeRange)
  ON_NOTIFY(NM_CLICK, IDC_RESULTS, OnClickResult)
  ON_NOTIFY(NM_RETURN, IDC_RESULTS, OnClickResult)
  ON_NOTIFY(LVN_GETDISPINFO, IDC_RESULTS, OnGetDispInfo)
  ON_CBN_SETFOCUS(IDC_PHRASE, OnSetfocusPhrase)
  ON_CBN_KILLFOCUS(IDC_PHRASE, OnKillfocusPhrase)
  ON_WM_SIZE()
  ON_MESSAGE(DM_GETDEFID, OnGetDefID)
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(CWnd* pParent) : CDialog(IDD, pParent), m_bMatchCase(LoadMatchCase()) {}

CSearchDlg::~CSearchDlg() = default;

void CSearchDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RANGE, m_comboRange);
  DDX_Control(pDX, IDC_RESULTS, m_listResults);
}

BOOL CSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
  m_listResults.SetExtendedStyle(m_listResults.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  if (CWnd* phrase = GetDlgItem(IDC_PHRASE)) {
    m_editPhrase.SubclassWindow(::GetWindow(phrase->m_hWnd, GW_CHILD));
    m_editPhrase.m_pResults = &m_listResults;
  }
  // The Range box is chosen from, not typed into.
  if (CWnd* edit = m_comboRange.GetWindow(GW_CHILD)) edit->SendMessage(EM_SETREADONLY, TRUE);
  FillRangeBox();

  // A name that cannot be a database name opens nothing: every search then
  // ends with "NOT FOUND!", as on a database that does not open.
  m_strSearched = m_strDBName;
  const CString path = DatabasePath(m_strDBName);
  if (!path.IsEmpty()) m_db.Open(path);

  m_listResults.GetWindowRect(&m_rectResults);
  ScreenToClient(&m_rectResults);
  CRect client;
  GetClientRect(&client);
  FitResultList(client.Height());
  return TRUE;  // the focus goes to the first control, the phrase box
}

// The names in capitals, whatever their script; each entry's item data is
// its place in m_rangeNames, which keeps the name as the file has it.
void CSearchDlg::FillRangeBox() {
  // Only names the main window can hold: a hit is shown there.
  m_rangeNames = ListDatabases();
  for (size_t i = 0; i < m_rangeNames.size(); ++i) {
    CString shown = m_rangeNames[i];
    shown.MakeUpper();
    const int item = m_comboRange.AddString(shown);
    if (item >= 0) m_comboRange.SetItemData(item, static_cast<LPARAM>(i));
  }
  m_comboRange.SelectString(-1, m_strDBName);
}

void CSearchDlg::ShowSearchedInRange() { m_comboRange.SelectString(-1, m_strSearched); }

void CSearchDlg::OnSelchangeRange() {
  const int item = m_comboRange.GetCurSel();
  if (item == CB_ERR) return;
  const auto index = static_cast<size_t>(m_comboRange.GetItemData(item));
  if (index >= m_rangeNames.size()) return;
  if (!SearchDatabase(m_rangeNames[index])) ShowSearchedInRange();
}

BOOL CSearchDlg::SearchDatabase(const CString& name) {
  if (name == m_strSearched) return TRUE;
  CBibleDB opened;
  const CString path = DatabasePath(name);
  if (path.IsEmpty() || !opened.Open(path)) {
    CString shown = m_strSearched;
    shown.MakeUpper();
    MessageBox(DatabaseNotOpenedMessage(name) + u"\n\nThe search stays on " + shown + u".",
               u"Search", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The rows of the last search stand for verses of the database before.
  m_search.reset();
  m_db = std::move(opened);
  m_strSearched = name;
  m_arrHits.clear();
  m_listResults.DeleteAllItems();
  return TRUE;
}

void CSearchDlg::OnSearch() {
  CString phrase;
  GetDlgItemText(IDC_PHRASE, phrase);
  if (phrase.IsEmpty()) return;  // the rows of an earlier search stay

  CWinApp* app = AfxGetApp();
  if (app) app->BeginWaitCursor();
  m_arrHits.clear();
  const BOOL matchCase = IsDlgButtonChecked(IDC_MATCH_CASE) == BST_CHECKED ? TRUE : FALSE;
  m_listResults.DeleteAllItems();
  m_listResults.SendMessage(WM_SETREDRAW, FALSE);

  if (!m_search) m_search.emplace(m_db);
  m_arrHits = m_search->Find(phrase, matchCase);
  // The rows are the hits themselves: a row's words are read only when it
  // is drawn, so a common word costs no more than its search.
  m_listResults.SetItemCount(m_arrHits.empty() ? 1 : static_cast<int>(m_arrHits.size()));

  m_listResults.SendMessage(WM_SETREDRAW, TRUE);
  if (app) {
    app->RestoreWaitCursor();
    app->EndWaitCursor();
  }
}

// A row as it is drawn: the words of its hit, or "NOT FOUND!".
void CSearchDlg::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
  LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
  if (item.mask & LVIF_TEXT) {
    const size_t row = static_cast<size_t>(std::max(item.iItem, 0));
    const CString text = row < m_arrHits.size() && m_search ? m_search->Words(m_arrHits[row]) : CString(kNotFound);
    CopyCell(text, item.pszText, item.cchTextMax);
  }
  *pResult = 0;
}

// NM_CLICK (a tap) and NM_RETURN (Enter on the highlighted row).
void CSearchDlg::OnClickResult(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (click->iItem < 0 || click->iSubItem < 0) return;             // outside the rows
  if (click->iItem >= static_cast<int>(m_arrHits.size())) return;  // "NOT FOUND!"
  m_nSelected = m_arrHits[static_cast<size_t>(click->iItem)];
  m_strHitDBName = m_strSearched;
  *pResult = 0;
  OnOK();
}

// Where "Match Case" cannot be kept a message says so, as the main window's
// "ok" does, and the dialog ends all the same: a chosen hit is shown.
void CSearchDlg::OnOK() {
  m_bMatchCase = IsDlgButtonChecked(IDC_MATCH_CASE) == BST_CHECKED ? TRUE : FALSE;
  if (!SaveMatchCase(m_bMatchCase)) SaySettingsNotStored(this);
  CDialog::OnOK();
}

void CSearchDlg::OnSetfocusPhrase() { SHSipPreference(m_hWnd, SIP_UP); }

void CSearchDlg::OnKillfocusPhrase() { SHSipPreference(m_hWnd, SIP_DOWN); }

void CSearchDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  FitResultList(cy);
}

void CSearchDlg::FitResultList(int clientHeight) {
  if (!m_listResults.m_hWnd || m_rectResults.IsRectEmpty()) return;
  const int height = std::max(0, std::min(m_rectResults.Height(), clientHeight - m_rectResults.top));
  m_listResults.MoveWindow(m_rectResults.left, m_rectResults.top, m_rectResults.Width(), height);
}

// Enter in the phrase box runs the search: while the box has the focus,
// "Search" is the button that Enter presses. Elsewhere Enter is OK (or, on
// a highlighted row, the list's own).
LRESULT CSearchDlg::OnGetDefID(WPARAM wParam, LPARAM lParam) {
  if (PhraseBoxHasFocus()) return static_cast<LRESULT>(MAKELPARAM(IDC_SEARCH, DC_HASDEFID));
  return CDialog::DefWindowProc(DM_GETDEFID, wParam, lParam);
}

BOOL CSearchDlg::PhraseBoxHasFocus() const {
  const HWND focus = ::GetFocus();
  const HWND phrase = ::GetDlgItem(m_hWnd, IDC_PHRASE);
  return focus != nullptr && phrase != nullptr && (focus == phrase || ::GetParent(focus) == phrase);
}
