// CAddBibleDlg: "Add Bible...". Lists the SWORD Bible modules installed on
// this computer (as the importer lists them: name, language, description),
// those already added marked; the user chooses one, the whole Bible or a
// verse a day, and the name of the database, and "Add" imports it into the
// user's own database folder. The import runs beside the window, with a
// progress bar and "Cancel", which stops it and leaves no file. When it is
// done the dialog asks "Read it now?"; yes ends the dialog with IDOK and
// the new database's name in m_strAddedName.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/importer_run.h"
#include "platform/afx.h"
#include "res/resource.h"

// One module as the importer lists it.
struct SwordModuleEntry {
  std::string name;
  std::string language;
  std::string description;
};

// The importer's list ("name<TAB>language<TAB>description" a line); lines
// that are not so are left out.
std::vector<SwordModuleEntry> ParseModuleList(const std::vector<std::string>& lines);
// The database name a module gets: its name in small letters, "-daily"
// after it for a verse a day, cut to the longest name the reader holds.
CString DatabaseNameForModule(const std::string& module, BOOL bDaily);

class CAddBibleDlg : public CDialog {
 public:
  enum { IDD = IDD_ADD_BIBLE };

  explicit CAddBibleDlg(CWnd* pParent = nullptr);
  ~CAddBibleDlg() override;

  // The importer to run; quillmere-db in the install folder unless set.
  CString m_strImporter;
  // The database added and chosen to be read; empty otherwise.
  CString m_strAddedName;

  CListCtrl m_listModules;
  std::vector<SwordModuleEntry> m_modules;  // the list's rows, in order
  // What runs now: the listing, an import, or nothing.
  enum class Work { kNone, kListing, kImporting };
  Work m_work = Work::kNone;
  int m_nProgress = 0;  // thousandths, as last told

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnClickModule(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnKeyModule(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnChooseKind();
  afx_msg void OnAdd();
  afx_msg void OnStop();
  afx_msg LRESULT OnImporterProgress(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnImporterEnded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectionMoved(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ListModules(const CImporterRun::Result& result);
  void FillList();
  void ShowNoModules(const CString& why);
  void ChooseModule(int row);
  int ChosenRow() const;
  BOOL IsAdded(const SwordModuleEntry& module) const;
  void ImportEnded(const CImporterRun::Result& result);
  // The controls as the work going on allows.
  void EnableForWork();

  std::unique_ptr<CImporterRun> m_run;
  CString m_strImporting;  // the name being imported
  CString m_strTarget;     // and its path
};
