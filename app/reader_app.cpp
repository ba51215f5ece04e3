#include "app/reader_app.h"

#include "app/reader_dlg.h"
#include "db/catalogue.h"
#include "db/path_file.h"

BOOL CReaderApp::InitInstance() {
  // Other software on the device finds the install folder in the path file.
  WritePathFileFor(GetInstallDir());

  CReaderDlg dlg;
  dlg.m_bTodayAtStart = m_bReadToday;
  m_pMainWnd = &dlg;
  dlg.DoModal();  // OK has stored the settings; any other end stores nothing
  m_pMainWnd = nullptr;

  // No message loop of the application's own: the program ends here.
  return FALSE;
}
