// The "Add Bible" dialog: the installed modules from the importer's list,
// and the import of one into the user's database folder, both run beside
// the window (importer_run.h).
#include "dialogs/add_bible_dlg.h"

#include <cctype>

#include "db/catalogue.h"
#include "platform/files/file_system.h"
#include "platform/files/replace_file.h"
#include "platform/files/system_dir.h"
#include "platform/shell/child_process.h"

namespace {

// Both are posted by the CImporterRun made in OnInitDialog; they only need to differ from the
// other WM_APP messages here.
constexpr UINT WM_IMPORTER_PROGRESS = WM_APP + 40;
constexpr UINT WM_IMPORTER_ENDED = WM_APP + 41;
// Posted after a key in the list, which moves the highlight after telling.
constexpr UINT WM_SELECTION_MOVED = WM_APP + 42;

constexpr int kProgressEnd = 1000;  // the importer tells thousandths
constexpr int kNameColumnWidth = 96;
constexpr int kLanguageColumnWidth = 38;
constexpr int kDescriptionColumnWidth = 300;
// Put before the name of each module that IsAdded finds on disk.
constexpr const char16_t* kAddedMark = u"\u2713 ";
constexpr const char16_t* kCaption = u"Add Bible";
// Added by DatabaseNameForModule for a verse-a-day import; it keeps room for this when cutting the
// name.
constexpr const char* kDailySuffix = "-daily";
// The importer says this when it finds no module; the dialog says more.
constexpr const char* kNoneInstalled = "no SWORD Bible module is installed";

constexpr const char16_t* kHowToGetOne =
    u"No SWORD Bible module is installed on this computer.\n\n"
    u"Bibles come in the Debian packages named sword-text-*, for example "
    u"sword-text-web (World English Bible), sword-text-kjv (King James Version) "
    u"or sword-text-sparv (Reina-Valera 1909). An administrator installs one with\n\n"
    u"sudo apt install sword-text-web\n\n"
    u"and it is listed here the next time this dialog opens.";

// An empty path counts as missing without asking the file system.
BOOL FileExists(const CString& path) { return !path.IsEmpty() && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::vector<SwordModuleEntry> ParseModuleList(const std::vector<std::string>& lines) {
  std::vector<SwordModuleEntry> modules;
  for (const std::string& line : lines) {
    const size_t first = line.find('\t');
    // Lines with no tab, lines starting with a tab (no name) and lines with only one tab are
    // skipped. Everything after the second tab, tabs included, is the description: "KJV\ten\tKing
    // James" gives {KJV, en, King James}.
    if (first == std::string::npos || first == 0) continue;
    const size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    modules.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
  }
  return modules;
}

CString DatabaseNameForModule(const std::string& module, BOOL bDaily) {
  std::string name;
  // Each byte goes through unsigned char, because std::tolower needs a non-negative value for
  // bytes above 127.
  for (char c : module) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string suffix = bDaily ? kDailySuffix : "";
  // The cut leaves room for the suffix: if kMaxDatabaseName were 29, a 30-letter module made daily
  // would keep 23 letters plus "-daily".
  const size_t room = static_cast<size_t>(kMaxDatabaseName) - suffix.size();
  if (name.size() > room) name.resize(room);
  return CString::FromUtf8(name + suffix);
}

BEGIN_MESSAGE_MAP(CAddBibleDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_ADD_MODULES, OnClickModule)
  ON_NOTIFY(LVN_KEYDOWN, IDC_ADD_MODULES, OnKeyModule)
  ON_BN_CLICKED(IDC_ADD_WHOLE, OnChooseKind)
  ON_BN_CLICKED(IDC_ADD_DAILY, OnChooseKind)
  ON_BN_CLICKED(IDC_ADD, OnAdd)
  ON_BN_CLICKED(IDC_ADD_STOP, OnStop)
  ON_MESSAGE(WM_IMPORTER_PROGRESS, OnImporterProgress)
  ON_MESSAGE(WM_IMPORTER_ENDED, OnImporterEnded)
  ON_MESSAGE(WM_SELECTION_MOVED, OnSelectionMoved)
END_MESSAGE_MAP()

CAddBibleDlg::CAddBibleDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strImporter(GetInstallDir() + u"/quillmere-db") {}

// A run still under way (the dialog closed by the program) is stopped and
// waited for; what it left is cleared away.
CAddBibleDlg::~CAddBibleDlg() {
  // Read while m_run still exists, because the reset that follows stops the child and waits for
  // its thread.
  const bool importing = m_run && m_run->IsRunning() && m_work == Work::kImporting;
  m_run.reset();
  // The clearing happens only for an import that was still under way, at the path it was writing
  // to; a listing run gets none.
  if (importing) qm::RemoveStaleTemporaries(m_strTarget.ToUtf8());
}

void CAddBibleDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ADD_MODULES, m_listModules);
}

BOOL CAddBibleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_listModules.SetExtendedStyle(m_listModules.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_listModules.InsertColumn(0, u"Bible", LVCFMT_LEFT, kNameColumnWidth);
  m_listModules.InsertColumn(1, u"Lang", LVCFMT_LEFT, kLanguageColumnWidth);
  m_listModules.InsertColumn(2, u"Description", LVCFMT_LEFT, kDescriptionColumnWidth);
  // The whole Bible is the kind chosen at first.
  CheckRadioButton(IDC_ADD_WHOLE, IDC_ADD_DAILY, IDC_ADD_WHOLE);
  // The name box takes at most kMaxDatabaseName characters, the same limit DatabaseNameForModule
  // cuts to.
  SendDlgItemMessage(IDC_ADD_NAME, EM_LIMITTEXT, kMaxDatabaseName);
  // The bar's range is the importer's thousandths, so progress values go to PBM_SETPOS unscaled.
  SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_SETRANGE32, 0, kProgressEnd);
  // The help text stays hidden until ListModules finds nothing.
  if (CWnd* none = GetDlgItem(IDC_ADD_NONE)) none->ShowWindow(SW_HIDE);

  m_run = std::make_unique<CImporterRun>(m_hWnd, WM_IMPORTER_PROGRESS, WM_IMPORTER_ENDED);
  SetDlgItemText(IDC_ADD_STATUS, u"Looking for the Bibles installed...");
  // Start refuses only while a run is under way; the listing's outcome, including a failure to
  // launch the importer, comes later by WM_IMPORTER_ENDED.
  if (m_run->Start(m_strImporter, {"import", "sword", "--list"})) m_work = Work::kListing;
  EnableForWork();
  return TRUE;
}

void CAddBibleDlg::EnableForWork() {
  // The choosing controls need both that nothing runs and that the list has rows; Stop is enabled
  // only during an import, not while listing.
  const bool idle = m_work == Work::kNone;
  const bool listed = !m_modules.empty();
  const int forChoosing[] = {IDC_ADD_MODULES, IDC_ADD_WHOLE, IDC_ADD_DAILY, IDC_ADD_NAME, IDC_ADD};
  for (int id : forChoosing)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(idle && listed);
  if (CWnd* stop = GetDlgItem(IDC_ADD_STOP)) stop->EnableWindow(m_work == Work::kImporting);
}

LRESULT CAddBibleDlg::OnImporterEnded(WPARAM, LPARAM) {
  // m_work is cleared before the handlers run, so FillList, ChooseModule and the message box in
  // ImportEnded see the dialog as idle, and EnableForWork afterwards enables the controls again.
  const Work ended = m_work;
  m_work = Work::kNone;
  // TakeResult joins the worker thread, which has already posted this message and is finishing,
  // then hands over its result.
  const CImporterRun::Result result = m_run->TakeResult();
  if (ended == Work::kListing) ListModules(result);
  if (ended == Work::kImporting) ImportEnded(result);
  EnableForWork();
  return 0;
}

LRESULT CAddBibleDlg::OnImporterProgress(WPARAM wParam, LPARAM) {
  // Progress that arrives during a listing or after an import ended is ignored.
  if (m_work != Work::kImporting) return 0;
  m_nProgress = static_cast<int>(wParam);
  SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_SETPOS, wParam);
  CString status;
  // The percentage rounds to the nearest whole number: 994 thousandths gives (994+5)/10 = 99 %,
  // 995 gives 100 %.
  status.Format(u"Reading %s... %d%%", m_strImporting.GetString(), (m_nProgress + 5) / 10);
  SetDlgItemText(IDC_ADD_STATUS, status);
  return 0;
}

void CAddBibleDlg::ListModules(const CImporterRun::Result& result) {
  SetDlgItemText(IDC_ADD_STATUS, u"");
  // A launch failure is shown on its own, and nothing is parsed.
  if (!result.startError.empty()) {
    ShowNoModules(u"The importer could not be started (" + m_strImporter + u"): " +
                  CString::FromUtf8(result.startError) + u".");
    return;
  }
  // Output from a run that did not exit with 0 is not parsed, even if it printed lines.
  m_modules = result.Succeeded() ? ParseModuleList(result.lines) : std::vector<SwordModuleEntry>();
  if (!m_modules.empty()) {
    FillList();
    ChooseModule(0);
    return;
  }
  // The importer's own words, unless it only says that none is installed.
  const bool none = result.errorOutput.find(kNoneInstalled) != std::string::npos || result.Succeeded();
  ShowNoModules(none ? CString() : ImporterWords(result.errorOutput, 4));
}

void CAddBibleDlg::ShowNoModules(const CString& why) {
  // The list is hidden and the help shown in its place, with the reason, if any, above it.
  m_listModules.ShowWindow(SW_HIDE);
  CString text = kHowToGetOne;
  if (!why.IsEmpty()) text = why + u"\n\n" + text;
  SetDlgItemText(IDC_ADD_NONE, text);
  if (CWnd* none = GetDlgItem(IDC_ADD_NONE)) none->ShowWindow(SW_SHOW);
}

void CAddBibleDlg::FillList() {
  // The chosen row is read before DeleteAllItems clears the selection and is set again afterwards;
  // rows keep their indices because m_modules is not reordered, so the same module stays chosen.
  const int chosen = ChosenRow();
  m_listModules.DeleteAllItems();
  for (size_t i = 0; i < m_modules.size(); ++i) {
    const SwordModuleEntry& module = m_modules[i];
    CString shown = CString::FromUtf8(module.name);
    // The mark is worked out again on every fill, which is how a module just imported gets it.
    if (IsAdded(module)) shown = CString(kAddedMark) + shown;
    const int row = m_listModules.InsertItem(static_cast<int>(i), shown);
    m_listModules.SetItemText(row, 1, CString::FromUtf8(module.language));
    m_listModules.SetItemText(row, 2, CString::FromUtf8(module.description));
  }
  if (chosen >= 0) m_listModules.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CAddBibleDlg::IsAdded(const SwordModuleEntry& module) const {
  // A module counts as added when either its whole or its daily database exists in the user's
  // folder under the name DatabaseNameForModule gives.
  const CString folder = GetUserDatabaseDir();
  return FileExists(DatabasePathIn(folder, DatabaseNameForModule(module.name, FALSE))) ||
         FileExists(DatabasePathIn(folder, DatabaseNameForModule(module.name, TRUE)));
}

int CAddBibleDlg::ChosenRow() const {
  const int row = m_listModules.GetNextItem(-1, LVNI_SELECTED);
  // A selected index beyond m_modules counts as no selection.
  return row >= 0 && row < static_cast<int>(m_modules.size()) ? row : -1;
}

void CAddBibleDlg::ChooseModule(int row) {
  // Rows out of range, including -1 for no selection, are ignored, so callers pass ChosenRow() or
  // a click index without checking.
  if (row < 0 || row >= static_cast<int>(m_modules.size())) return;
  m_listModules.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_listModules.EnsureVisible(row, FALSE);
  const SwordModuleEntry& module = m_modules[static_cast<size_t>(row)];
  CString about = CString::FromUtf8(module.description);
  if (IsAdded(module)) about += u" (added)";
  SetDlgItemText(IDC_ADD_ABOUT, about);
  // The suggested name follows the kind buttons, so switching between whole and daily
  // (OnChooseKind) rewrites the name box over whatever the user typed.
  SetDlgItemText(IDC_ADD_NAME, DatabaseNameForModule(module.name, IsDlgButtonChecked(IDC_ADD_DAILY) == BST_CHECKED));
}

void CAddBibleDlg::OnClickModule(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  // Clicks do not change the choice while a listing or import runs; a click outside the rows gives
  // iItem -1, which ChooseModule ignores.
  if (m_work == Work::kNone) ChooseModule(click->iItem);
  *pResult = 0;
}

void CAddBibleDlg::OnKeyModule(NMHDR*, LRESULT* pResult) {
  // The key arrives before the list moves its highlight, so the choice is read from a posted
  // message that is handled after the move.
  PostMessage(WM_SELECTION_MOVED);
  *pResult = 0;
}

LRESULT CAddBibleDlg::OnSelectionMoved(WPARAM, LPARAM) {
  ChooseModule(ChosenRow());
  return 0;
}

void CAddBibleDlg::OnChooseKind() { ChooseModule(ChosenRow()); }

void CAddBibleDlg::OnAdd() {
  // Nothing starts while a listing or an import is under way.
  if (m_work != Work::kNone) return;
  const int row = ChosenRow();
  if (row < 0) {
    MessageBox(u"Choose a Bible in the list first.", kCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CString name;
  GetDlgItemText(IDC_ADD_NAME, name);
  // The name is the box's text as the user left it, not always the suggestion, so it is checked
  // here.
  if (!IsValidDatabaseName(name)) {
    MessageBox(u"\"" + name + u"\" cannot be the name of a database: a name has 1 to 29 characters, "
               u"without \"/\", \"\\\" or control characters.", kCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The user's folder is made before any path in it is tested or handed to the importer.
  if (!CreateUserDatabaseDir()) {
    MessageBox(u"Your database folder " + GetUserDatabaseDir() + u" could not be made.", kCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const CString path = DatabasePathIn(GetUserDatabaseDir(), name);
  // The replace question comes only when the user already has the name and the install-folder
  // question only when they do not, so at most one of the two appears.
  if (FileExists(path) &&
      MessageBox(u"You have a database named " + name + u" already. Replace it?", kCaption,
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (!FileExists(path) && FileExists(DatabasePathIn(GetInstallDir(), name)) &&
      MessageBox(u"A database named " + name + u" is installed with the program; yours will be shown in its "
                 u"place. Add it?", kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;

  // row came from ChosenRow, which already keeps it within m_modules.
  const SwordModuleEntry& module = m_modules[static_cast<size_t>(row)];
  std::vector<std::string> args{"import", "sword", module.name, path.ToUtf8(), "--progress"};
  // --daily follows the kind button at the moment of Add, whatever the name box says.
  if (IsDlgButtonChecked(IDC_ADD_DAILY) == BST_CHECKED) args.push_back("--daily");
  // The name and path are kept for ImportEnded and the destructor, which need them after the
  // controls may have changed.
  m_strImporting = name;
  m_strTarget = path;
  m_nProgress = 0;
  SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_SETPOS, 0);
  // If Start refuses, nothing changes and the dialog stays idle.
  if (!m_run->Start(m_strImporter, args)) return;
  m_work = Work::kImporting;
  SetDlgItemText(IDC_ADD_STATUS, u"Reading " + name + u"...");
  EnableForWork();
  // Focus moves to Stop because the control that had it is now disabled.
  if (CWnd* stop = GetDlgItem(IDC_ADD_STOP)) stop->SetFocus();
}

void CAddBibleDlg::OnStop() {
  if (m_work != Work::kImporting) return;
  // Only the status changes here; the outcome comes later by WM_IMPORTER_ENDED, which may still
  // report success.
  m_run->Stop();
  SetDlgItemText(IDC_ADD_STATUS, u"Cancelling...");
}

void CAddBibleDlg::ImportEnded(const CImporterRun::Result& result) {
  SendDlgItemMessage(IDC_ADD_PROGRESS, PBM_SETPOS, 0);
  const CString name = m_strImporting;
  if (result.Succeeded()) {
    // Done, even when a cancel came too late to stop it.
    SetDlgItemText(IDC_ADD_STATUS, name + u" was added.");
    FillList();
    ChooseModule(ChosenRow());
    // Yes closes the dialog with IDOK and the name in m_strAddedName; No keeps it open for another
    // import.
    if (MessageBox(name + u" was added to your Bibles. Read it now?", kCaption, MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
      m_strAddedName = name;
      EndDialog(IDOK);
    }
    return;
  }
  // Whatever a stopped or failed importer left half made goes.
  qm::RemoveStaleTemporaries(m_strTarget.ToUtf8());
  if (result.stopped) {
    SetDlgItemText(IDC_ADD_STATUS, u"Cancelled; nothing was added.");
    return;
  }
  SetDlgItemText(IDC_ADD_STATUS, name + u" was not added.");
  CString words = ImporterWords(result.errorOutput);
  // A launch failure replaces the importer's words, since it wrote none; an importer that fails
  // without writing to standard error gets its wait status described instead.
  if (!result.startError.empty()) {
    words = u"The importer could not be started (" + m_strImporter + u"): " + CString::FromUtf8(result.startError) +
            u".";
  } else if (words.IsEmpty()) {
    words = u"The importer ended without a word (" + CString::FromUtf8(qm::DescribeWaitStatus(result.status)) + u").";
  }
  MessageBox(words, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// "ok" in the navigation bar: leaves, unless an import runs (Cancel first).
void CAddBibleDlg::OnOK() {
  // A listing blocks leaving by OK too, not only an import.
  if (m_work == Work::kNone) CDialog::OnOK();
}

// Escape and a close stop an import under way; otherwise they leave.
void CAddBibleDlg::OnCancel() {
  // During a listing Escape still leaves, and the destructor then stops the listing run.
  if (m_work == Work::kImporting) return OnStop();
  CDialog::OnCancel();
}
