#include "options/db_page.h"

#include "db/catalogue.h"
#include "options/send_database.h"
#include "platform/files/file_system.h"
#include "platform/files/native_path.h"
#include "platform/shell/trash.h"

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
    Say(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

BOOL CDBPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_strHandedIn = m_strDBName;
  for (const CatalogueEntry& entry : ListCatalogueFilesIn(GetDatabaseFolders())) m_listDatabases.AddString(entry.name);
  m_listDatabases.SelectString(-1, m_strDBName);
  return TRUE;
}

void CDBPage::OnSelchangeList() {
  const int item = m_listDatabases.GetCurSel();
  if (item == LB_ERR) return;
  m_listDatabases.GetText(item, m_strDBName);
}

// The file goes to the Trash, where the file manager can put it back; where
// no Trash takes it, the user is asked once before it goes for good. A file
// that stays keeps its entry, and a message says why. Afterwards no entry is
// selected, so a second tap on "Delete" deletes nothing more.
void CDBPage::OnDelete() {
  const int item = m_listDatabases.GetCurSel();
  if (item == LB_ERR) return;
  CString name;
  m_listDatabases.GetText(item, name);
  // Only a ".gbd" file inside one of the database folders: a name that
  // could reach outside them builds no path.
  const CString path = DatabaseFilePath(name);
  if (path.IsEmpty()) return;
  // An installed database this user may not remove is said so before
  // anything is tried; in a folder the user may change (a build folder)
  // it goes as the user's own do.
  const CString folder = DatabaseFolder(name);
  if (folder == GetInstallDir() && qm::FolderDeniesChanges(qm::ToNativePath(folder))) {
    Say(name + u" is part of the installation in " + folder + u"; only an administrator can remove it",
        MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!DeleteDatabaseFile(name, qm::ResolveNativePath(qm::ToNativePath(path)))) return;

  // The user's own database gone, an installed one of the same name is
  // listed under it again.
  if (GetFileAttributes(DatabaseFilePath(name)) == INVALID_FILE_ATTRIBUTES) {
    m_listDatabases.DeleteString(static_cast<UINT>(item));
  }
  m_listDatabases.SetCurSel(-1);
  // The entry chosen on this page is gone: the choice goes back to the
  // database handed in, which OK then keeps. The one handed in deleted (the
  // main window's own) stays the name: the main window keeps the verses it
  // holds.
  if (name == m_strDBName) m_strDBName = m_strHandedIn;
}

BOOL CDBPage::DeleteDatabaseFile(const CString& name, const std::string& file) {
  const qm::TrashOutcome trashed = qm::MoveToTrash(file);
  std::string reason = trashed.reason;
  switch (trashed.kind) {
    case qm::TrashOutcome::Kind::kTrashed: return TRUE;
    case qm::TrashOutcome::Kind::kNoTrash: {
      const CString question = CString(u"Delete ") + name +
                               u" for good?\n\nThere is no Trash for it here, so it cannot be brought back.";
      if (Say(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
      reason = qm::RemoveForGood(file);
      if (reason.empty()) return TRUE;
      break;
    }
    case qm::TrashOutcome::Kind::kFailed: break;
  }
  Say(CString(u"The file ") + name + u".gbd could not be deleted: " + CString::FromUtf8(reason) + u".",
      MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

int CDBPage::Say(const CString& text, UINT type) {
  CWnd* sheet = GetTopLevelParent();
  return ::MessageBox(sheet ? sheet->m_hWnd : m_hWnd, text, u"Database", type);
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
