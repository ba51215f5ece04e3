// CWinApp: the program's one application object.
#include "platform/resources/resources.h"
#include "platform/ui/framework/afx_internal.h"
#include "platform/ui/window/dialog_keys.h"
#include "platform/ui/window/window_system.h"

namespace {
// The application object last constructed, reset when it is destroyed; AfxGetApp and AfxGetMainWnd
// read it.
CWinApp* g_app = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName), m_hInstance(GetModuleHandle(nullptr)) {
  g_app = this;
  qm::RegisterFrameworkClasses();
  // The query reads m_pMainWnd each time it runs, so a main window set after construction is
  // found.
  qm::SetMainWindowQuery([]() -> HWND {
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
  });
}

CWinApp::~CWinApp() {
  // Cleared only if it still names this object, so destroying an older one leaves a newer one in
  // place.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  qm::WindowSystem::Get().PumpUntilIdle();
  return ExitInstance();
}

int CWinApp::ExitInstance() { return qm::WindowSystem::Get().QuitCode(); }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadIcon(LPCWSTR name) const { return ::LoadIcon(m_hInstance, name); }

void CWinApp::BeginWaitCursor() {
  // Nested waits count: the cursor changes only on the first Begin and the matching last End, and
  // an End with none open does nothing.
  if (m_nWaitCursorCount++ == 0) qm::WindowSystem::Get().backend().SetWaitCursor(true);
}

void CWinApp::EndWaitCursor() {
  if (m_nWaitCursorCount == 0) return;
  if (--m_nWaitCursorCount == 0) qm::WindowSystem::Get().backend().SetWaitCursor(false);
}

void CWinApp::RestoreWaitCursor() {
  if (m_nWaitCursorCount > 0) qm::WindowSystem::Get().backend().SetWaitCursor(true);
}

void CWinApp::OnAppExit() {
  // The main window gets WM_CLOSE and handles its own closing; with no live main window, quit code
  // 0 is posted.
  if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) {
    m_pMainWnd->SendMessage(WM_CLOSE);
  } else {
    ::PostQuitMessage(0);
  }
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandle(nullptr); }
