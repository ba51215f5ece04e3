#include "dialogs/index_dlg.h"

#include <algorithm>

#include "db/catalogue.h"
#include "db/verse_text.h"
#include "shared/draw_helpers.h"

namespace {

constexpr int kLocationWidth = 60;
constexpr int kVerseWidth = 240;
// The Verse cell shows at most this many characters of a verse's words.
constexpr int kVerseCellLength = 255;

// Copies as much of `text` as the buffer holds, the terminator included.
void CopyCell(const CString& text, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  const int n = std::min(text.GetLength(), size - 1);
  std::copy(text.GetString(), text.GetString() + n, buffer);
  buffer[n] = 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CIndexDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_VERSE_LIST, OnClickList)
  ON_NOTIFY(NM_RETURN, IDC_VERSE_LIST, OnClickList)
  ON_NOTIFY(LVN_GETDISPINFO, IDC_VERSE_LIST, OnGetDispInfo)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CIndexDlg::CIndexDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CIndexDlg::~CIndexDlg() = default;

void CIndexDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VERSE_LIST, m_listVerses);
}

BOOL CIndexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A name that cannot be a database name lists nothing, as a database
  // that does not open.
  const CString path = DatabasePath(m_strDBName);
  if (!path.IsEmpty()) m_db.Open(path);

  m_listVerses.SetExtendedStyle(m_listVerses.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_listVerses.InsertColumn(0, u"Location", LVCFMT_LEFT, kLocationWidth);
  m_listVerses.InsertColumn(1, u"Verse", LVCFMT_LEFT, kVerseWidth);
  m_listVerses.SetItemCount(static_cast<int>(m_db.GetVerseCount()));
  return TRUE;
}

void CIndexDlg::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
  LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
  CString text;
  m_db.GetVerse(text, item.iItem);
  if (item.mask & LVIF_TEXT) {
    if (item.iSubItem == 0) {
      CopyCell(VerseLocation(text), item.pszText, item.cchTextMax);
    } else {
      CopyCell(VerseWords(text).Left(kVerseCellLength), item.pszText, item.cchTextMax);
    }
  }
  *pResult = 0;
}

void CIndexDlg::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (click->iItem < 0 || click->iSubItem < 0) return;  // outside the rows
  m_nSelected = click->iItem;
  *pResult = 0;
  OnOK();
}

void CIndexDlg::OnPaint() {
  CPaintDC dc(this);
  CString title(u"Bible Index");
  DrawTitleBar(&dc, title);
}
