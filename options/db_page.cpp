#include "options/db_page.h"

#include <algorithm>

#include "db/catalogue.h"
#include "options/send_database.h"
#include "platform/files/file_system.h"

BEGIN_MESSAGE_MAP(CDBPage, CPropertyPage)
  ON_BN_CLICKED(IDC_EMAIL, OnEmail)
  ON_BN_CLICKED(IDC_INFRARED, OnInfrared)
  ON_BN_CLICKED(IDC_DELETE, OnDelete)
  ON_LBN_SELCHANGE(IDC_DATABASES, OnSelchangeList)
END_MESSAGE_MAP()

CDBPage::CDBPage() : CPropertyPage(IDD) {}

CDBPage::~CDBPage() = default;

void CDBPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATABASES, m_listDatabases);
  if (pDX->m_bSaveAndValidate && m_strDBName.GetLength() > kMaxDatabaseName) {
    CString text;
    text.Format(u"The name \"%s\" is longer than %d characters. Rename the file to a shorter name, "
                u"or choose another database.",
                m_strDBName.GetString(), kMaxDatabaseName);
    CWnd* sheet = GetTopLevelParent();
    ::MessageBox(sheet ? sheet->m_hWnd : m_hWnd, text, u"Database", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

BOOL CDBPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (const CString& name : ListDatabaseFilesIn(GetInstallDir())) m_listDatabases.AddString(name);
  m_listDatabases.SelectString(-1, m_strDBName);
  return TRUE;
}

void CDBPage::OnSelchangeList() {
  const int item = m_listDatabases.GetCurSel();
  if (item == LB_ERR) return;
  m_listDatabases.GetText(item, m_strDBName);
}

void CDBPage::OnDelete() {
  const int item = m_listDatabases.GetCurSel();
  if (item == LB_ERR) return;
  CString name;
  m_listDatabases.GetText(item, name);
  // Only a ".gbd" file inside the install folder: a name that could reach
  // outside it builds no path.
  const CString path = DatabaseFilePath(name);
  if (!path.IsEmpty()) DeleteFile(path);
  const int left = m_listDatabases.DeleteString(static_cast<UINT>(item));
  // The chosen database deleted: the choice moves to the entry that took
  // its place (or the one before it), so that what the main window opens
  // after OK exists. Left with Cancel, the main window keeps the verses it
  // holds until it opens another database.
  if (name.CompareNoCase(m_strDBName) == 0 && left > 0) {
    const int next = std::min(item, left - 1);
    m_listDatabases.SetCurSel(next);
    m_listDatabases.GetText(next, m_strDBName);
  }
}

void CDBPage::OnEmail() { Send(TRUE); }

void CDBPage::OnInfrared() { Send(FALSE); }

void CDBPage::Send(BOOL bEmail) {
  const int item = m_listDatabases.GetCurSel();
  if (item == LB_ERR) return;
  CString name;
  m_listDatabases.GetText(item, name);
  SendDatabaseFile(this, DatabaseFilePath(name), bEmail);
}
