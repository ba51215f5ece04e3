// CPropertySheet and CPropertyPage.
#include "platform/ui/framework/afxdlgs.h"

#include <algorithm>

#include "platform/resources/resources.h"
#include "platform/ui/framework/afx_internal.h"
#include "platform/ui/window/dialog_keys.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/window/window_system.h"

using qm::ToWindow;
using qm::Window;
using qm::WindowSystem;

namespace {

// Pixel height of the tab strip along the bottom of the sheet; pages get the client area less this
// height.
constexpr int kTabHeight = 22;

// The sheet's own window: a full-screen dialog without controls of its own.
constexpr qm::DialogTemplate SheetTemplate(LPCWSTR caption) {
  // The template has no items, and DS_SETFONT gives it an 8-point System font.
  return qm::DialogTemplate{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 165, caption, 8, u"System", {}};
}

}  // namespace

// ---- CPropertyPage ---------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), captionId_(nIDCaption) {
  m_psp.dwSize = sizeof m_psp;
  m_psp.nIDTemplate = nIDTemplate;
}

CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive() {
  // The first activation skips reloading because OnInitDialog has just loaded the controls; later
  // activations reload member values into them.
  if (shownBefore_) UpdateData(FALSE);
  shownBefore_ = true;
  return TRUE;
}

// Saves and validates the page; a FALSE result keeps it active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// Both are empty: the sheet calls them on each created page and ends the dialog itself.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnInitDialog() {
  // Unlike CDialog's version, this one adds no command bar.
  UpdateData(FALSE);
  return TRUE;
}

CString CPropertyPage::GetCaption() const {
  // A caption string id wins; otherwise the template's caption is used, or an empty string.
  if (captionId_) return qm::LoadStringResource(captionId_);
  const qm::DialogTemplate* t = GetTemplate();
  return CString(t && t->caption ? t->caption : u"");
}

// ---- CPropertySheet --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnSheetOK)
  ON_COMMAND(IDCANCEL, OnSheetCancel)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : caption_(qm::LoadStringResource(nIDCaption)) {
  Construct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : caption_(pszCaption ? pszCaption : u"") {
  Construct(pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::Construct(CWnd* pParentWnd, UINT iSelectPage) {
  m_psh.dwSize = sizeof m_psh;
  // The default callback is installed here, so Callback has one to call unless m_psh is changed
  // later.
  m_psh.dwFlags = PSH_USECALLBACK;
  m_psh.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  m_psh.pszCaption = caption_;
  m_psh.nStartPage = iSelectPage;
  m_psh.pfnCallback = &CPropertySheet::DefaultCallback;
}

int CPropertySheet::DefaultCallback(HWND, UINT message, LPARAM) {
  // Only the version query is answered; every other message gets 0.
  return message == PSCB_GETVERSION ? kPropertySheetVersion : 0;
}

int CPropertySheet::Callback(UINT message, LPARAM lParam) {
  // Returns 0 when the callback flag was cleared or no callback is set.
  if (!(m_psh.dwFlags & PSH_USECALLBACK) || !m_psh.pfnCallback) return 0;
  return m_psh.pfnCallback(m_hWnd, message, lParam);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  // Only the pointer is stored; the sheet never deletes its pages.
  pages_.push_back(pPage);
  m_psh.nPages = static_cast<UINT>(pages_.size());
  // While the sheet is running, a tab is appended at once; otherwise DoModal makes all the tabs.
  if (tabs_) {
    const CString label = pPage->GetCaption();
    // The label is copied into a local string because TCITEM takes a mutable pointer.
    std::u16string text = label.str();
    TCITEM item{TCIF_TEXT, 0, 0, text.data(), 0, -1, 0};
    ::SendMessage(tabs_, TCM_INSERTITEM, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
  }
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(active_); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? pages_[static_cast<size_t>(nPage)] : nullptr;
}

INT_PTR CPropertySheet::DoModal() {
  // Returns -1 when the sheet is already running or has no pages.
  if (m_hWnd || pages_.empty()) return -1;
  m_bContinueModal = true;
  m_nModalResult = -1;
  HWND owner = m_psh.hwndParent ? m_psh.hwndParent : ::GetActiveWindow();
  const qm::DialogTemplate sheet = SheetTemplate(caption_);
  HWND h = qm::CreateDialogFromTemplate(sheet, this, owner);
  if (!h) return -1;
  Callback(PSCB_INITIALIZED, 0);

  WCHAR title[kSheetTitleLength] = {};
  // The caption is truncated to leave room for a terminator. The callback may then rewrite the
  // title, and the last slot is zeroed afterwards so the text stays terminated.
  const int length = std::min(caption_.GetLength(), kSheetTitleLength - 1);
  std::copy(caption_.GetString(), caption_.GetString() + length, title);
  Callback(PSCB_GETTITLE, reinterpret_cast<LPARAM>(title));
  title[kSheetTitleLength - 1] = 0;
  ::SetWindowText(h, title);

  RECT client{};
  ::GetClientRect(h, &client);
  // The tab strip spans the client width along the bottom and is kTabHeight tall.
  tabs_ = ::CreateWindowEx(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0,
                           client.bottom - kTabHeight, client.right, kTabHeight, h,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(AFX_IDC_TAB_CONTROL)), nullptr,
                           nullptr);
  for (size_t i = 0; i < pages_.size(); ++i) {
    std::u16string text = pages_[i]->GetCaption().str();
    TCITEM item{TCIF_TEXT, 0, 0, text.data(), 0, -1, 0};
    ::SendMessage(tabs_, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
  }
  // The start page is clamped into range: a start page of 5 with three pages gives page 2.
  const int first = std::clamp(static_cast<int>(m_psh.nStartPage), 0, GetPageCount() - 1);
  ::SendMessage(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(first), 0);
  // The first page is shown before WM_INITDIALOG reaches the sheet.
  ShowPage(first);

  ::SendMessage(h, WM_INITDIALOG, 0, 0);
  if (Window* w = ToWindow(h)) {
    w->lastFocus = qm::FirstTabStop(w);
    ::ShowWindow(h, SW_SHOW);
    if (m_bContinueModal) RunModalLoop();
  }
  if (ToWindow(h)) ::DestroyWindow(h);
  // These are reset so a later DoModal rebuilds the tabs and each page reloads as on its first
  // showing.
  tabs_ = nullptr;
  active_ = -1;
  for (CPropertyPage* page : pages_) page->shownBefore_ = false;
  return m_nModalResult;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::EndDialog(int nEndID) { EndModalLoop(nEndID); }

// Makes the page's window when it is first shown, hides the page before
// and gives the new one the focus.
bool CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  // Fails when the index is out of range or the sheet has no window.
  if (!page || !m_hWnd) return false;
  // A page's window is made the first time the page is shown, filling the client area above the
  // tabs.
  if (!page->m_hWnd) {
    const qm::DialogTemplate* t = page->GetTemplate();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    client.bottom -= kTabHeight;
    if (!t || !qm::CreatePageFromTemplate(*t, page, m_hWnd, client)) return false;
    ::SendMessage(page->m_hWnd, WM_INITDIALOG, 0, 0);
    // The window is checked again, since handling WM_INITDIALOG can leave the page without one.
    if (!page->m_hWnd) return false;
  }
  // The page can refuse activation, and then nothing is hidden or changed.
  if (!page->OnSetActive()) return false;
  CPropertyPage* previous = GetActivePage();
  active_ = index;
  // The previous page is hidden only after the new page has accepted activation.
  if (previous && previous != page && previous->m_hWnd) ::ShowWindow(previous->m_hWnd, SW_HIDE);
  ::ShowWindow(page->m_hWnd, SW_SHOW);
  Window* sheet = ToWindow(m_hWnd);
  Window* first = qm::FirstTabStop(ToWindow(page->m_hWnd));
  // Focus moves now only if the sheet is the active window; otherwise the page's first tab stop is
  // remembered in lastFocus.
  if (sheet && WindowSystem::Get().Active() == sheet) {
    if (first) {
      qm::FocusControl(first);
    } else {
      WindowSystem::Get().SetFocus(sheet);
    }
  } else if (sheet) {
    sheet->lastFocus = first;
  }
  return true;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!GetPage(nPage)) return FALSE;
  if (!m_hWnd) {
    // Before the sheet runs, choosing a page only sets the start page.
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  if (nPage == active_) return TRUE;
  CPropertyPage* current = GetActivePage();
  // The current page can block leaving by failing validation.
  if (current && !current->OnKillActive()) return FALSE;
  // The tab selection is moved only after the page has been shown.
  if (!ShowPage(nPage)) return FALSE;
  ::SendMessage(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
  return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
  auto it = std::find(pages_.begin(), pages_.end(), pPage);
  // Returns FALSE for a page that is not in the sheet.
  return it == pages_.end() ? FALSE : SetActivePage(static_cast<int>(it - pages_.begin()));
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && tabs_ && header->hwndFrom == tabs_) {
    if (header->code == TCN_SELCHANGING) {
      CPropertyPage* current = GetActivePage();
      // Setting *pResult to TRUE tells the tab control to cancel the change when the current page
      // fails validation.
      if (pResult) *pResult = (current && !current->OnKillActive()) ? TRUE : FALSE;
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      const int to = static_cast<int>(::SendMessage(tabs_, TCM_GETCURSEL, 0, 0));
      // A page that cannot be shown leaves the tab on the page still shown.
      if (!ShowPage(to)) ::SendMessage(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
      return TRUE;
    }
  }
  // Notifications that do not come from the tab strip go to the base handler.
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CPropertySheet::OnSheetOK() {
  CPropertyPage* current = GetActivePage();
  // A failed check on the shown page keeps the sheet open.
  if (current && !current->OnKillActive()) return;
  for (CPropertyPage* page : pages_) {
    // Pages that were never shown have no window and get no OnOK call.
    if (page->m_hWnd) page->OnOK();
  }
  EndDialog(IDOK);
}

void CPropertySheet::OnSheetCancel() {
  for (CPropertyPage* page : pages_) {
    if (page->m_hWnd) page->OnCancel();
  }
  EndDialog(IDCANCEL);
}
