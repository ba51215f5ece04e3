/*
 * Runs the options sheet as a modal dialog with a menu bar of its own. Both constructors put
 * SheetCallback in front of whatever callback the base class left in m_psh, so the title request
 * gets a fixed text and every message still reaches the old callback. OnInitDialog hides the done
 * button and builds the command bar from IDR_OPTIONS_MENU. Its OK and Cancel commands set m_bDone
 * and end the dialog, and ContinueModal stops the loop once m_bDone is set.
 */
#include "options/my_property_sheet.h"

#include <new>

namespace {

constexpr char16_t kTitle[] = u"Option";
constexpr int kMenuBarButtonWidth = 23;
constexpr int kMenuBarButtonHeight = 21;
constexpr int kMenuBarImageWidth = 16;
constexpr int kMenuBarImageHeight = 15;

}  // namespace

PFNPROPSHEETCALLBACK CMyPropertySheet::s_pfnPrevCallback = nullptr;

BEGIN_MESSAGE_MAP(CMyPropertySheet, CPropertySheet)
  ON_COMMAND(ID_MENU_OK, OnMenuOK)
  ON_COMMAND(ID_MENU_CANCEL, OnMenuCancel)
END_MESSAGE_MAP()

CMyPropertySheet::CMyPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {
  ChainCallback();
}

CMyPropertySheet::CMyPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
  ChainCallback();
}

CMyPropertySheet::~CMyPropertySheet() = default;

void CMyPropertySheet::ChainCallback() {
  // The saved pointer may be null, and SheetCallback checks for that before it forwards.
  s_pfnPrevCallback = m_psh.pfnCallback;
  m_psh.pfnCallback = SheetCallback;
}

int CMyPropertySheet::SheetCallback(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == PSCB_GETTITLE && lParam) {
    auto* title = reinterpret_cast<LPWSTR>(lParam);
    // The count is the whole array, so the terminator is copied too: 7 units for "Option".
    std::copy(kTitle, kTitle + sizeof kTitle / sizeof kTitle[0], title);
  }
  return s_pfnPrevCallback ? s_pfnPrevCallback(hwnd, message, lParam) : 0;
}

BOOL CMyPropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // The sheet is left through its own "OK" and "Cancel" only.
  ModifyStyle(0, WS_NONAVDONEBUTTON, SWP_NOSIZE);
  SHDoneButton(m_hWnd, SHDB_HIDE);

  m_pMenuBar.reset(new (std::nothrow) CCeCommandBar);
  // If the allocation fails, the sheet opens without a menu bar rather than not at all.
  if (!m_pMenuBar) return result;
  m_pMenuBar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0},
                       AFX_IDW_TOOLBAR);
  m_pMenuBar->InsertMenuBar(IDR_OPTIONS_MENU);
  m_pMenuBar->SetSizes(CSize(kMenuBarButtonWidth, kMenuBarButtonHeight),
                       CSize(kMenuBarImageWidth, kMenuBarImageHeight));
  return result;
}

void CMyPropertySheet::OnMenuOK() {
  CPropertyPage* page = GetActivePage();
  // A page whose data fails validation keeps the sheet open; with no active page, the sheet closes
  // unchecked.
  if (page && !page->UpdateData(TRUE)) return;
  m_bDone = TRUE;
  EndDialog(IDOK);
}

void CMyPropertySheet::OnMenuCancel() {
  m_bDone = TRUE;
  EndDialog(IDCANCEL);
}

BOOL CMyPropertySheet::ContinueModal() { return CPropertySheet::ContinueModal() && !m_bDone; }
