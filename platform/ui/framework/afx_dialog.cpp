// CDialog: dialogs built from templates, run in nested modal loops; data
// exchange with their controls.
#include <cstdio>
#include <cwchar>

#include "platform/resources/resources.h"
#include "platform/ui/framework/afx_internal.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/builtin_classes.h"
#include "platform/ui/framework/commandbar.h"
#include "platform/ui/window/dialog_keys.h"
#include "platform/ui/window/theme.h"
#include "platform/ui/window/window_system.h"

using qm::ToWindow;
using qm::Window;
using qm::WindowSystem;

namespace qm {

namespace {

// Rounds to nearest, halves away from zero, as the device's MulDiv.
int ScaleRounded(int value, int numerator, int denominator) {
  // The product is widened to 64 bits so it cannot overflow, and halves round away from zero: 70
  // over 4 gives (70 + 2) / 4 = 18, and -70 gives -18.
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

constexpr int kPointsPerInch = 72;
constexpr WORD kDefaultPointSize = 8;

}  // namespace

DialogBaseUnits DialogBaseUnitsOf(HFONT font) {
  // As the system does: the mean advance of the 52 Latin letters, rounded
  // to nearest, across; the font's line height down.
  static constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // A memory DC serves only to measure text; zero base units come back when it cannot be made.
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return DialogBaseUnits{};
  // A null font is measured as the stock system font.
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  SIZE letters{};
  TEXTMETRIC tm{};
  const bool measured = GetTextExtentPoint32(dc, kLetters, 52, &letters) && GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Any measuring failure or empty result gives zero base units.
  if (!measured || letters.cx <= 0 || tm.tmHeight <= 0) return DialogBaseUnits{};
  // cx / 26 is twice the mean letter width, truncated; adding one and halving rounds it, so 364
  // gives 14 then 7, and 390 gives 15 then 8.
  return DialogBaseUnits{static_cast<int>((letters.cx / 26 + 1) / 2), static_cast<int>(tm.tmHeight)};
}

// Four dialog units make one base unit across and eight make one down: 8 units at a height of 13
// give (104 + 4) / 8 = 13 pixels.
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) { return ScaleRounded(units, base.x, 4); }
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) { return ScaleRounded(units, base.y, 8); }

const DialogTemplate* FindDialogTemplate(UINT id) {
  // A resource whose size differs from DialogTemplate is refused, so the cast only sees data of
  // exactly that size.
  HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
  if (!res || SizeofResource(nullptr, res) != sizeof(DialogTemplate)) return nullptr;
  return static_cast<const DialogTemplate*>(LockResource(LoadResource(nullptr, res)));
}

namespace {

// Gives the dialog its font and makes its controls, in dialog units.
void FillDialog(Window* w, const DialogTemplate& t) {
  LOGFONT lf{};
  // The template's size and face apply only with DS_SETFONT and only when present; otherwise the
  // font is 8-point System.
  const WORD points = (t.style & DS_SETFONT) && t.pointSize ? t.pointSize : kDefaultPointSize;
  // The value is negative so GDI matches character height rather than cell height; points are
  // scaled from 72 per inch to the device's vertical pixels per inch.
  lf.lfHeight = -ScaleRounded(points, kLogPixelsY, kPointsPerInch);
  lf.lfWeight = FW_NORMAL;
  const char16_t* face = (t.style & DS_SETFONT) && t.faceName ? t.faceName : u"System";
  // At most LF_FACESIZE - 1 characters are copied; the zeroed LOGFONT supplies the terminator.
  for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
  // The font is kept on the window and set on the dialog and on each control made below.
  w->ownedFont = CreateFontIndirect(&lf);
  ::SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(w->ownedFont), FALSE);

  // Base units come from the dialog's own font, so item positions scale with it.
  const DialogBaseUnits base = DialogBaseUnitsOf(w->ownedFont);
  for (const DialogItemTemplate& item : t.items) {
    const int x = DialogUnitsToPixelsX(item.x, base);
    const int y = DialogUnitsToPixelsY(item.y, base);
    const int cx = DialogUnitsToPixelsX(item.cx, base);
    const int cy = DialogUnitsToPixelsY(item.cy, base);
    // An item whose class is unnamed or not registered becomes a plain window instead of failing.
    const char16_t* cls =
        (item.windowClass && FindWindowClass(item.windowClass)) ? item.windowClass : kPlainClass;
    // Every item becomes a visible child whatever its template style, and its id travels in the
    // menu argument.
    HWND c = ::CreateWindowEx(item.exStyle, cls, item.text, item.style | WS_CHILD | WS_VISIBLE, x,
                              y, cx, cy, w,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)),
                              nullptr, nullptr);
    if (c) ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(w->ownedFont), FALSE);
  }
}

}  // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& t, CWnd* dialog, HWND owner) {
  RegisterFrameworkClasses();
  WindowSystem& ws = WindowSystem::Get();
  ws.EnsureShell();
  // The CWnd is marked as pending so that the window about to be created attaches to it. The mark
  // is cleared right after, also on failure, so no later window picks it up.
  ws.SetPendingAttach(dialog);
  // The window is forced to be a hidden popup; DoModal shows it only after WM_INITDIALOG.
  const DWORD style = (t.style | WS_POPUP) & ~(WS_VISIBLE | WS_CHILD);
  Window* w = ws.Create(t.exStyle, kDialogClass, t.caption ? t.caption : u"", style,
                        ws.WorkArea(), nullptr, ToWindow(owner), 0, Band::kNormal);
  ws.SetPendingAttach(nullptr);
  if (!w) return nullptr;
  FillDialog(w, t);
  return w;
}

HWND CreatePageFromTemplate(const DialogTemplate& t, CWnd* page, HWND sheet, const RECT& area) {
  RegisterFrameworkClasses();
  WindowSystem& ws = WindowSystem::Get();
  Window* parent = ToWindow(sheet);
  if (!parent) return nullptr;
  ws.SetPendingAttach(page);
  // A page is a hidden child of the sheet; its caption is its tab's label.
  const DWORD style = (t.style | WS_CHILD) & ~(WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  // The page fills area, which ShowPage sets to the sheet's client area less the tab strip.
  Window* w = ws.Create(t.exStyle, kDialogClass, t.caption ? t.caption : u"", style, area, parent,
                        nullptr, 0, Band::kNormal);
  ws.SetPendingAttach(nullptr);
  if (!w) return nullptr;
  FillDialog(w, t);
  return w;
}

namespace {

// The dialog class: its background, WM_CLOSE as Cancel, the focus moved
// among the tab stops, and the default push button.
class DialogBehaviour final : public WindowBehaviour {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    Window* w = ToWindow(hwnd);
    switch (message) {
      case WM_ERASEBKGND: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        // The dialog itself is asked for the brush through WM_CTLCOLORDLG, so a handler can choose
        // the background.
        auto brush = reinterpret_cast<HBRUSH>(
            ::SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        RECT r{0, 0, w->Width(), w->Height()};
        if (brush) FillRect(hdc, &r, brush);
        // The handler returns 1 even without a brush, so the background counts as erased.
        return 1;
      }
      // Closing becomes an IDCANCEL command and so takes the same OnCancel path as the Cancel
      // button.
      case WM_CLOSE:
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
      case WM_NEXTDLGCTL:
        // A wParam of 0 moves the focus forward and a nonzero one moves it backward, matching
        // NextDlgCtrl and PrevDlgCtrl.
        return MoveDialogFocus(w, wParam != 0) ? 1 : 0;
      case DM_GETDEFID:
        // The first child button with the default push style wins: its id goes in the low word and
        // DC_HASDEFID in the high word. 0 means there is none.
        for (Window* c : w->children) {
          if (c->windowClass->name == kButtonClass && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return static_cast<LRESULT>(MAKELPARAM(c->id, DC_HASDEFID));
          }
        }
        return 0;
      default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
  }
};

}  // namespace

void RegisterFrameworkClasses() {
  // A function-local static runs the lambda only on the first call, so registration happens a
  // single time.
  static const bool registered = [] {
    InitCommonControls();
    RegisterWindowClass(WindowClass{kDialogClass, [] { return std::make_unique<DialogBehaviour>(); },
                                    theme::kDialogBackground});
    return true;
  }();
  (void)registered;
}

}  // namespace qm

// ---- CDialog ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParent)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParent) {}

CDialog::~CDialog() {
  if (ToWindow(m_hWnd)) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const qm::DialogTemplate* dialogTemplate, CWnd* pParent) {
  // Only the pointer is kept, so the template must stay valid for as long as DoModal may read it.
  indirect_ = dialogTemplate;
  m_pParentWnd = pParent;
  return dialogTemplate ? TRUE : FALSE;
}

const qm::DialogTemplate* CDialog::GetTemplate() const {
  // A template given through InitModalIndirect takes precedence over the resource id.
  return indirect_ ? indirect_ : qm::FindDialogTemplate(m_nIDTemplate);
}

INT_PTR CDialog::DoModal() {
  const qm::DialogTemplate* t = GetTemplate();
  // The result is -1 when there is no template or the dialog already has a window.
  if (!t || m_hWnd) return -1;
  // The loop runs only if m_bContinueModal is still set after WM_INITDIALOG; m_nModalResult stays
  // -1 unless something sets it.
  m_bContinueModal = true;
  m_nModalResult = -1;
  // Without a parent, the dialog is owned by the active window.
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
  HWND h = qm::CreateDialogFromTemplate(*t, this, owner);
  if (!h) return -1;
  // A nonzero WM_INITDIALOG result puts the initial focus on the first tab stop.
  const LRESULT focusFirst = ::SendMessage(h, WM_INITDIALOG, 0, 0);
  if (Window* w = ToWindow(h)) {
    if (focusFirst) w->lastFocus = qm::FirstTabStop(w);
    ::ShowWindow(h, SW_SHOW);
    if (m_bContinueModal) RunModalLoop();
  }
  if (ToWindow(h)) ::DestroyWindow(h);
  return m_nModalResult;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  // Member values are loaded into the controls before the command bar is added.
  UpdateData(FALSE);
  commandBar_ = std::make_unique<CCeCommandBar>();
  // On failure the bar is dropped and m_pWndEmptyCB is cleared, so it never points at a bar that
  // was not created.
  if (commandBar_->Create(this)) {
    m_pWndEmptyCB = commandBar_.get();
  } else {
    commandBar_.reset();
    m_pWndEmptyCB = nullptr;
  }
  return TRUE;
}

void CDialog::OnOK() {
  // A failed validation keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { EndModalLoop(nResult); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Only command and update-UI requests fall through to the application object.
  if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) return FALSE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SetFocus(control->m_hWnd);
}

// ---- data exchange -------------------------------------------------------------

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // A control that is already attached is left alone, so repeated UpdateData calls subclass it
  // only once.
  if (rControl.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  // The exchange fails when the control is missing or cannot be subclassed.
  if (!h || !rControl.SubclassWindow(h)) pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) pDX->Fail();
  // Saving reads the control's text into value; loading writes value into the control.
  if (pDX->m_bSaveAndValidate) {
    CWnd::FromHandle(h)->GetWindowText(value);
  } else {
    ::SetWindowText(h, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) pDX->Fail();
  if (pDX->m_bSaveAndValidate) {
    CString text;
    CWnd::FromHandle(h)->GetWindowText(text);
    const std::string digits = text.ToUtf8();
    char* end = nullptr;
    const long parsed = std::strtol(digits.c_str(), &end, 10);
    // Empty text, trailing characters and values outside a 32-bit int are rejected: "42" gives 42,
    // while "12a" leaves end at 'a' and fails.
    if (digits.empty() || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) pDX->Fail();
    value = static_cast<int>(parsed);
  } else {
    ::SetWindowText(h, CString::FromUtf8(std::to_string(value)));
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) pDX->Fail();
  if (pDX->m_bSaveAndValidate) {
    // The button's check state is stored as BM_GETCHECK returns it.
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// ---- controls ------------------------------------------------------------------

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  // WS_CHILD is always added to the caller's style.
  return CWnd::Create(qm::kStaticClass, text, style | WS_CHILD, rect, parent, nID);
}

BOOL CButton::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID) {
  return CWnd::Create(qm::kButtonClass, text, style | WS_CHILD, rect, parent, nID);
}
